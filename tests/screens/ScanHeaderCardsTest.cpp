#include "ScanScreenFixture.h"

#include "app/DataManager.h"
#include "kit/ScanHeaderBar.h"
#include "kit/StatCardView.h"
#include "kit/TechButton.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/holdings/HeaderStatsView.h"
#include "support/QtTestRun.h"

#include <QSet>
#include <QTest>
#include <QVBoxLayout>

// The statistic cards of the two scan headers, side by side as their screens show them.
class ScanHeaderCardsTest : public QObject
{
    Q_OBJECT

private slots:
    void cardsHoldTheirTextsAndLineUp_data();
    void cardsHoldTheirTextsAndLineUp();
    void narrowRowPutsTheButtonUnderTheCards_data();
    void narrowRowPutsTheButtonUnderTheCards();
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

void ScanHeaderCardsTest::narrowRowPutsTheButtonUnderTheCards_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cardLines");
    // Whether the button stands beside the last card or on a line of its own under it.
    QTest::addColumn<bool>("buttonBesideTheCards");
    QTest::newRow("the default window's screen: one line") << 920 << 1 << true;
    QTest::newRow("the smallest window's screen: the button under the cards") << 720 << 1 << false;
    QTest::newRow("narrower than any window: the last card and the button on a second line") << 500 << 2 << true;
}

void ScanHeaderCardsTest::narrowRowPutsTheButtonUnderTheCards()
{
    QFETCH(int, width);
    QFETCH(int, cardLines);
    QFETCH(bool, buttonBesideTheCards);
    DataManager manager(ScanScreenFixture::appOptions());
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new HeaderStatsView(manager.futuresDataModel());
    column->addWidget(bar);
    column->addStretch(1);
    window.resize(width, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect button = bar->scanButton()->geometry();
    QList<QRect> placed{button};
    QSet<int> lineTops;
    for (const StatCardView *card : bar->findChildren<StatCardView *>()) {
        QCOMPARE(card->width(), StatCardView::kWidth);
        placed.append(card->geometry());
        lineTops.insert(card->y());
    }
    QCOMPARE(lineTops.size(), cardLines);
    const QRect lastCard = placed.back();
    if (buttonBesideTheCards)
        QCOMPARE(button.center().y(), lastCard.center().y());
    else
        QCOMPARE(button.top(), lastCard.bottom() + 1 + 16);
    // At the trailing edge, whole, and apart from every card.
    QCOMPARE(button.right() + 1, width - 32);
    for (int first = 0; first < placed.size(); ++first) {
        QVERIFY(bar->rect().contains(placed[first]));
        for (int second = first + 1; second < placed.size(); ++second)
            QVERIFY(!placed[first].intersects(placed[second]));
    }
}

VANTOREL_TEST(ScanHeaderCardsTest)

namespace {
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace

#include "ScanHeaderCardsTest.moc"
