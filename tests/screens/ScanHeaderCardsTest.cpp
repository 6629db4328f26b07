#include "ScanScreenFixture.h"

#include "app/DataManager.h"
#include "kit/ScanHeaderBar.h"
#include "kit/StatCardView.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/holdings/HeaderStatsView.h"
#include "support/QtTestRun.h"

#include <QTest>
#include <QVBoxLayout>

// The statistic cards of the two scan headers, side by side as their screens show them.
class ScanHeaderCardsTest : public QObject
{
    Q_OBJECT

private slots:
    void cardsHoldTheirTextsAndLineUp_data();
    void cardsHoldTheirTextsAndLineUp();
};

void ScanHeaderCardsTest::cardsHoldTheirTextsAndLineUp_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("isScanning");
    // Each header has a card whose remark takes two lines.
    QTest::newRow("holdings") << "holdings" << false;
    QTest::newRow("holdings, scanning") << "holdings" << true;
    QTest::newRow("funding rate") << "fundingRate" << false;
    QTest::newRow("funding rate, scanning") << "fundingRate" << true;
}

void ScanHeaderCardsTest::cardsHoldTheirTextsAndLineUp()
{
    QFETCH(QString, header);
    QFETCH(bool, isScanning);
    DataManager manager(ScanScreenFixture::appOptions());
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    ScanHeaderBar *bar = nullptr;
    if (header == QStringLiteral("holdings"))
        bar = new HeaderStatsView(manager.futuresDataModel());
    else
        bar = new FundingRateHeaderView(manager.fundingRateDataModel());
    column->addWidget(bar);
    column->addStretch(1);
    bar->showScan({isScanning, isScanning, 37, 412, QStringLiteral("10:33:43 PM")});
    window.resize(1100, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<StatCardView *> cards = bar->findChildren<StatCardView *>();
    QCOMPARE(cards.size(), 3);
    const StatCardView *first = cards.front();
    const StatCardView::Layout firstParts = first->layout();
    for (const StatCardView *card : cards) {
        const StatCardView::Layout parts = card->layout();
        const QByteArray name = card->objectName().toUtf8();
        QCOMPARE(card->width(), StatCardView::kWidth);
        QVERIFY2(card->height() >= StatCardView::kBaseHeight, name);
        // No text crosses the card's edge.
        QVERIFY2(QRectF(card->rect()).contains(parts.icon), name);
        QVERIFY2(QRectF(card->rect()).contains(parts.subtitle), name);
        // The row grows together, its symbols and values on one line.
        QCOMPARE(card->height(), first->height());
        QCOMPARE(card->y() + parts.icon.top(), first->y() + firstParts.icon.top());
        QCOMPARE(card->y() + parts.valueBaseline, first->y() + firstParts.valueBaseline);
    }
}

VANTOREL_TEST(ScanHeaderCardsTest)

namespace {
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace

#include "ScanHeaderCardsTest.moc"
