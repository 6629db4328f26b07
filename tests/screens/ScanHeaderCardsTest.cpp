/*
 * Builds the holdings and funding-rate scan headers in plain windows and checks their statistic
 * cards and scan button. One test fills the cards for idle, scanning and failed states. It checks
 * that each card keeps its width and its texts inside, and that the cards line up. Another resizes
 * the holdings header to see where the scan button wraps relative to the cards. The last renders
 * the window to an image at one and two device pixels per point. It then measures the button's
 * glow and body by colour distance from the background. A file-level TestSetup hands the screen
 * fixture's program setup to the test run.
 */
#include "ScanScreenFixture.h"

#include "app/DataManager.h"
#include "kit/ScanHeaderBar.h"
#include "kit/StatCardView.h"
#include "kit/TechButton.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/holdings/HeaderStatsView.h"
#include "support/QtTestRun.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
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
    void buttonOnItsOwnLineShowsItsGlowWhole_data();
    void buttonOnItsOwnLineShowsItsGlowWhole();
};

namespace {

// The header ("holdings" or "fundingRate") on top of the column, the rest of it empty.
ScanHeaderBar *addHeader(const QString &header, DataManager &manager, QVBoxLayout *column)
{
    // Any name other than "holdings" builds the funding-rate header; the stretch keeps the header
    // at its own height at the top.
    ScanHeaderBar *bar = nullptr;
    if (header == QStringLiteral("holdings"))
        bar = new HeaderStatsView(manager.futuresDataModel());
    else
        bar = new FundingRateHeaderView(manager.fundingRateDataModel());
    column->addWidget(bar);
    column->addStretch(1);
    return bar;
}

// How far a pixel's colour lies from the background's: the sum of the channels' distances.
int distance(QRgb pixel, QRgb background)
{
    // Alpha is ignored; the result runs from 0 for an identical colour to 765 for black against
    // white.
    return qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background)) +
           qAbs(qBlue(pixel) - qBlue(background));
}

// From the device pixel `from` on in the direction `step`: how many pixels in a row are the
// button's own body, as bright as the pixel `inside` it is, at least half as far from the
// background.
int bodyPixels(const QImage &image, QPoint from, QPoint step, QPoint inside, QRgb background)
{
    // The reference brightness of the button's body, taken from a pixel known to lie inside it.
    const int body = distance(image.pixel(inside), background);
    int count = 0;
    // Counts until a pixel falls below half the reference, or the image edge is reached. With a
    // reference of 200, a pixel at distance 99 gives 198 < 200 and ends the count.
    for (QPoint pixel = from; image.rect().contains(pixel); pixel += step, ++count) {
        if (distance(image.pixel(pixel), background) * 2 < body)
            break;
    }
    return count;
}

} // namespace

void ScanHeaderCardsTest::cardsHoldTheirTextsAndLineUp_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("isScanning");
    QTest::addColumn<bool>("failed");
    // Each header has a card whose remark takes two lines.
    QTest::newRow("holdings") << "holdings" << false << false;
    QTest::newRow("holdings, scanning") << "holdings" << true << false;
    QTest::newRow("holdings, failed") << "holdings" << false << true;
    QTest::newRow("funding rate") << "fundingRate" << false << false;
    QTest::newRow("funding rate, scanning") << "fundingRate" << true << false;
    QTest::newRow("funding rate, failed") << "fundingRate" << false << true;
}

void ScanHeaderCardsTest::cardsHoldTheirTextsAndLineUp()
{
    QFETCH(QString, header);
    QFETCH(bool, isScanning);
    QFETCH(bool, failed);
    DataManager manager(ScanScreenFixture::appOptions());
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    ScanHeaderBar *bar = addHeader(header, manager, column);
    bar->showScan({isScanning, isScanning, 37, 412, QStringLiteral("10:33:43 PM"), failed});
    // A failed scan must show the failed text in the progress card rather than a count.
    if (failed)
        QCOMPARE(bar->progressCard()->value(), ScanHeaderBar::failedText());
    window.resize(1100, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<StatCardView *> cards = bar->findChildren<StatCardView *>();
    // Each header holds exactly three cards; the loop compares every card with the first one.
    QCOMPARE(cards.size(), 3);
    const StatCardView *first = cards.front();
    const StatCardView::Layout firstParts = first->layout();
    for (const StatCardView *card : cards) {
        const StatCardView::Layout parts = card->layout();
        const QByteArray name = card->objectName().toUtf8();
        // Cards never stretch horizontally, only grow taller when a remark wraps.
        QCOMPARE(card->width(), StatCardView::kWidth);
        QVERIFY2(card->height() >= StatCardView::kBaseHeight, name);
        // No text crosses the card's edge.
        QVERIFY2(QRectF(card->rect()).contains(parts.icon), name);
        QVERIFY2(QRectF(card->rect()).contains(parts.subtitle), name);
        // The row grows together, its symbols and values on one line.
        QCOMPARE(card->height(), first->height());
        // Icon tops and value baselines are compared in the bar's coordinates, so cards of one row
        // align even when their own layouts differ.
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
    // Zero margins make the bar span the whole window width, so the expected trailing edge can be
    // given directly as the window width minus 32.
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new HeaderStatsView(manager.futuresDataModel());
    column->addWidget(bar);
    column->addStretch(1);
    window.resize(width, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect button = bar->scanButton()->geometry();
    // The button goes in first, so placed.back() is the last card findChildren returned.
    QList<QRect> placed{button};
    QSet<int> lineTops;
    for (const StatCardView *card : bar->findChildren<StatCardView *>()) {
        QCOMPARE(card->width(), StatCardView::kWidth);
        placed.append(card->geometry());
        lineTops.insert(card->y());
    }
    // Distinct card tops count the lines the cards wrap into: 920 and 720 keep one line, 500 needs
    // two.
    QCOMPARE(lineTops.size(), cardLines);
    const QRect lastCard = placed.back();
    if (buttonBesideTheCards)
        QCOMPARE(button.center().y(), lastCard.center().y());
    else
        QCOMPARE(button.top(), lastCard.bottom() + 1 + 16);
    // At the trailing edge, whole, and apart from every card.
    QCOMPARE(button.right() + 1, width - 32);
    // Every pair among the button and the cards is checked once, and each must lie wholly inside
    // the bar.
    for (int first = 0; first < placed.size(); ++first) {
        QVERIFY(bar->rect().contains(placed[first]));
        for (int second = first + 1; second < placed.size(); ++second)
            QVERIFY(!placed[first].intersects(placed[second]));
    }
}

void ScanHeaderCardsTest::buttonOnItsOwnLineShowsItsGlowWhole_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<qreal>("ratio");
    // Two headers, two hover states and two pixel ratios give eight rows.
    for (const char *header : {"holdings", "fundingRate"}) {
        for (const bool hovered : {false, true}) {
            for (const qreal ratio : {1.0, 2.0})
                QTest::addRow("%s, %s, at %gx", header, hovered ? "hovered" : "at rest", ratio)
                    << QString::fromLatin1(header) << hovered << ratio;
        }
    }
}

void ScanHeaderCardsTest::buttonOnItsOwnLineShowsItsGlowWhole()
{
    QFETCH(QString, header);
    QFETCH(bool, hovered);
    QFETCH(qreal, ratio);
    DataManager manager(ScanScreenFixture::appOptions());
    // The smallest window's screen, over the app's dark background.
    QWidget window;
    QPalette palette = window.palette();
    // A dark window background gives the glow a measurable contrast.
    palette.setColor(QPalette::Window, QColor(14, 15, 20));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    ScanHeaderBar *bar = addHeader(header, manager, column);
    window.resize(720, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TechButton *button = bar->scanButton();
    // Only the funding-rate button grows under the pointer.
    const double scale = hovered && header == QStringLiteral("fundingRate") ? 1.05 : 1.0;
    if (hovered) {
        const QPointF inside(button->rect().center());
        QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
        QCoreApplication::sendEvent(button, &enter);
        // The hover grows the button through an animation, so the check retries until the scale
        // settles.
        QTRY_COMPARE(button->currentScale(), scale);
    }
    // The button's rectangle in window coordinates, to match the rendered image.
    const QRect geometry(button->mapTo(&window, QPoint()), button->size());
    // At the 720-point width the button must sit below the first card, on its own line.
    QVERIFY2(geometry.top() > bar->findChild<StatCardView *>()->geometry().bottom(), "the button is beside the cards");

    // The image is sized in device pixels: at ratio 2, a 720×500 window renders into 1440×1000.
    QImage image((QSizeF(window.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        window.render(&painter);
    }
    // A pixel near the bottom-left corner, below the stretch, stands for the empty background.
    const QRgb background = image.pixel(QPoint(4, image.height() - 4));
    // Converts a point position to its device pixel and returns that pixel's distance from the
    // background.
    const auto at = [&](double x, double y) {
        return distance(image.pixel(QPointF(x * ratio, y * ratio).toPoint()), background);
    };
    // Under the button its glow fades as it does beside it, a few points out from either edge.
    const double centreX = geometry.center().x() + 0.5;
    const double centreY = geometry.center().y() + 0.5;
    const double bottom = geometry.bottom() + 1;
    const double right = geometry.right() + 1;
    // How far the scaled button reaches past its geometry on each side, plus one point. For
    // example, height 40 at scale 1.05 gives 0.05×40/2+1 = 2.
    const double grown = (scale - 1.0) * geometry.height() / 2 + 1;
    for (const double out : {3.0, 7.0, 11.0}) {
        const int below = at(centreX, bottom + grown + out);
        const int beside = at(right + grown + out, centreY);
        // The glow under the button must be visible (above 2) and at least half as strong as the
        // glow at the same distance beside it.
        QVERIFY2(below > 2 && below * 2 >= beside,
                 qPrintable(QStringLiteral("%1 points out: %2 below, %3 beside").arg(out).arg(below).arg(beside)));
    }
    // A hovered button grows as far down as up.
    const QPoint top(int(centreX * ratio), int(geometry.top() * ratio) - 1);
    const QPoint under(int(centreX * ratio), int(bottom * ratio));
    const QPoint inset(0, int(3 * ratio));
    // Counts the body pixels that extend upward beyond the button's geometry; the next line counts
    // those extending downward.
    const int grownUp = bodyPixels(image, top, QPoint(0, -1), top + QPoint(0, 1) + inset, background);
    const int grownDown = bodyPixels(image, under, QPoint(0, 1), under - QPoint(0, 1) - inset, background);
    // Growth above and below may differ by at most one device pixel, allowing for rounding.
    QVERIFY2(qAbs(grownUp - grownDown) <= 1, qPrintable(QStringLiteral("%1 up, %2 down").arg(grownUp).arg(grownDown)));
    // A hovered, scaled button must actually extend past its unscaled bottom edge.
    if (scale > 1.0)
        QVERIFY(grownDown >= 1);
}

VANTOREL_TEST(ScanHeaderCardsTest)

namespace {
// A static object, so the fixture's program setup is handed to TestSetup during static
// initialization.
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace

#include "ScanHeaderCardsTest.moc"
