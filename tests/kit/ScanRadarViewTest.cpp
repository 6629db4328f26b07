/*
 * Tests the scan progress view and its radar dial. It checks the figures and labels that
 * `setProgress` and `setFoundCount` produce, where each of the three tints goes, the fixed ring
 * and blip rules of the dial, and its timed animations. Every test builds a fresh `ScanRadarView`
 * or `ScanRadarDial`, so no state passes between tests. `texts()` and `tints()` supply the
 * constructor arguments most tests share. Tests that look at drawing or animation show the widget
 * and poll with the QTRY macros, because the dial moves only while it is shown.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/DeterminateProgressBar.h"
#include "kit/ScanRadarDial.h"
#include "kit/ScanRadarView.h"
#include "kit/TextLabel.h"

#include <QtTest>

#include <cmath>

using namespace DesignSystem;

// The progress view of a scan without an earlier result: its figures, its dial's drawing rules
// and animations.
class ScanRadarViewTest : public QObject
{
    Q_OBJECT

private slots:
    void progressTexts_data();
    void progressTexts();
    void progressValueIsZeroWithoutTotal_data();
    void progressValueIsZeroWithoutTotal();
    void tintsColourBlipsBarAndFoundCount();
    void barIsPlainInTheTint_data();
    void barIsPlainInTheTint();
    void ringsAndBlipRules();
    void blipsLightUpWithinTheFirstSweepAndStayLit();
    void progressStepsScatterTheBlipsWithinReach();
    void dialTurnsAndBreathesOnlyWhileShown();
};

namespace {

// Title, subtitle and the suffix that `foundText` puts after the found count: 3 with this suffix
// reads "3 个符合条件". `progressTexts` compares the labels with a second call, so every call must
// return equal texts.
ScanRadarView::Texts texts()
{
    return {QStringLiteral("扫描大户持仓量"), QStringLiteral("正在分析多空比数据..."), QStringLiteral(" 个符合条件")};
}

// The order is blips, bar, found count, as `tintsColourBlipsBarAndFoundCount` shows by giving each
// a different colour.
ScanRadarView::Tints tints()
{
    return {Colors::success(), Colors::primary(), Colors::success()};
}

} // namespace

void ScanRadarViewTest::progressTexts_data()
{
    QTest::addColumn<int>("scanned");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("symbolShown");
    QTest::addColumn<QString>("foundText");

    // The progress column is `scanned / total`, and 37 / 148 is exactly 0.25. With a total of 0 it
    // is 0 and not a division by zero. Each row with an empty symbol expects the symbol line
    // hidden, and the one row with a symbol expects it shown.
    QTest::newRow("before the list arrives") << 0 << 0 << QString() << 0 << "0 / 0" << 0.0 << false
                                             << "0 个符合条件";
    QTest::newRow("a quarter through") << 37 << 148 << "BTCUSDT" << 3 << "37 / 148" << 0.25 << true
                                       << "3 个符合条件";
    QTest::newRow("finished") << 148 << 148 << QString() << 12 << "148 / 148" << 1.0 << false << "12 个符合条件";
}

void ScanRadarViewTest::progressTexts()
{
    QFETCH(int, scanned);
    QFETCH(int, total);
    QFETCH(QString, symbol);
    QFETCH(int, found);
    QFETCH(QString, countText);
    QFETCH(double, progress);
    QFETCH(bool, symbolShown);
    QFETCH(QString, foundText);

    ScanRadarView view(texts(), tints());
    view.setProgress(scanned, total, symbol);
    view.setFoundCount(found);
    QCOMPARE(view.countText(), countText);
    QCOMPARE(view.progress(), progress);
    QCOMPARE(view.isCurrentSymbolShown(), symbolShown);
    // The symbol text is compared only when it is shown, since the hidden rows pass an empty
    // symbol.
    if (symbolShown)
        QCOMPARE(view.currentSymbolText(), symbol);
    QCOMPARE(view.foundText(), foundText);
    // Title and subtitle come from the texts; the two captions below are fixed and do not depend
    // on the texts.
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("radarTitle"))->text(), texts().title);
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("radarSubtitle"))->text(), texts().subtitle);
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("radarCurrentLabel"))->text(), QStringLiteral("正在扫描:"));
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("radarFoundLabel"))->text(), QStringLiteral("已发现:"));
}

void ScanRadarViewTest::progressValueIsZeroWithoutTotal_data()
{
    QTest::addColumn<int>("scanned");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("value");
    // `progressValue` is static. Any total of zero or less gives 0, even with a positive count, as
    // in 3 of -1.
    QTest::newRow("no total") << 0 << 0 << 0.0;
    QTest::newRow("negative total") << 3 << -1 << 0.0;
    QTest::newRow("one of one") << 1 << 1 << 1.0;
    QTest::newRow("37 of 148") << 37 << 148 << 0.25;
}

void ScanRadarViewTest::progressValueIsZeroWithoutTotal()
{
    QFETCH(int, scanned);
    QFETCH(int, total);
    QFETCH(double, value);
    QCOMPARE(ScanRadarView::progressValue(scanned, total), value);
}

void ScanRadarViewTest::tintsColourBlipsBarAndFoundCount()
{
    // Three different tints, so that each check can tell which tint reached which part.
    ScanRadarView view(texts(), {Colors::warning(), Colors::info(), Colors::error()});
    QCOMPARE(view.dial()->blipColor(), Colors::warning());
    QCOMPARE(view.progressBar()->color(), Colors::info());
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("radarFound"))->color(), Colors::error());
    // The count over the bar stays in the primary colour whatever the tints.
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("radarCount"))->color(), Colors::primary());
    // The bar is 300 points wide and the dial 200 by 200, whatever the tints.
    QCOMPARE(view.progressBar()->width(), 300);
    QCOMPARE(view.dial()->size(), QSize(200, 200));
}

void ScanRadarViewTest::barIsPlainInTheTint_data()
{
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<int>("scanned");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("filled"); // points of the 300-point bar
    // `filled` is 300 × scanned / total: 37 / 148 = 0.25 gives 75 points, and 290 / 300 gives 290
    // points.
    QTest::newRow("holdings, a quarter") << Colors::primary() << 37 << 148 << 75;
    QTest::newRow("funding rate, a quarter") << Colors::warning() << 37 << 148 << 75;
    QTest::newRow("funding rate, nearly done") << Colors::warning() << 290 << 300 << 290;
}

void ScanRadarViewTest::barIsPlainInTheTint()
{
    QFETCH(QColor, tint);
    QFETCH(int, scanned);
    QFETCH(int, total);
    QFETCH(int, filled);
    ScanRadarView view(texts(), {Colors::success(), tint, Colors::success()});
    view.resize(800, 400);
    view.setProgress(scanned, total, QStringLiteral("BTCUSDT"));
    DeterminateProgressBar *bar = view.progressBar();
    QCOMPARE(bar->width(), 300);
    // The bar is grabbed and sampled along its middle row. Points 4 and `filled - 2` lie inside
    // the fill, and `filled + 2` lies just past its end.
    const QImage image = bar->grab().toImage();
    const int middle = image.height() / 2;
    // The fill is the tint itself, as much at its end as at its start.
    for (int x : {4, filled / 2, filled - 2})
        QCOMPARE(image.pixelColor(x, middle).rgba(), tint.rgba());
    // Past the fill lies the empty track.
    QCOMPARE(image.pixelColor(filled + 2, middle).rgba(), Colors::surfaceElevated().rgba());
}

void ScanRadarViewTest::ringsAndBlipRules()
{
    // Ring n is 30·n across and 0.30 − 0.05·n opaque. The opacities are compared within 1e-12
    // because these decimals are not exact in binary.
    const double diameters[] = {30, 60, 90, 120};
    const double opacities[] = {0.25, 0.20, 0.15, 0.10};
    for (int ring = 1; ring <= 4; ++ring) {
        QCOMPARE(ScanRadarDial::ringDiameter(ring), diameters[ring - 1]);
        QVERIFY(std::abs(ScanRadarDial::ringOpacity(ring) - opacities[ring - 1]) < 1e-12);
        // At the top of the pulse.
        QVERIFY(std::abs(ScanRadarDial::ringDiameter(ring) * ScanRadarDial::kPulseScale - diameters[ring - 1] * 1.1)
                < 1e-9);
    }
    // Strictly past 45 k degrees: blip 0 is dim at 0, blip 1 at exactly 45.
    QCOMPARE(ScanRadarDial::blipOpacity(0, 0), 0.3);
    // Just past 0 degrees lights blip 0. Blip 1 needs more than 45 degrees, so exactly 45 leaves
    // it dim. At 360 every blip must be lit.
    QCOMPARE(ScanRadarDial::blipOpacity(0, 0.1), 1.0);
    QCOMPARE(ScanRadarDial::blipOpacity(1, 45), 0.3);
    for (int blip = 0; blip < ScanRadarDial::kBlipCount; ++blip)
        QCOMPARE(ScanRadarDial::blipOpacity(blip, 360), 1.0);
}

void ScanRadarViewTest::blipsLightUpWithinTheFirstSweepAndStayLit()
{
    // Before the dial is shown it has not turned, so every blip shows the dim 0.3.
    ScanRadarDial dial(Colors::success());
    for (int blip = 0; blip < ScanRadarDial::kBlipCount; ++blip)
        QCOMPARE(dial.shownBlipOpacity(blip), 0.3);
    dial.show();
    const auto allLit = [&] {
        for (int blip = 0; blip < ScanRadarDial::kBlipCount; ++blip) {
            if (dial.shownBlipOpacity(blip) != 1.0)
                return false;
        }
        return true;
    };
    // `QTRY_VERIFY` runs the event loop while it polls, so the dial's animation can turn far
    // enough to light every blip.
    QTRY_VERIFY(allLit());
    // A progress step moves the blips but leaves them lit.
    dial.scatter();
    QVERIFY(allLit());
}

void ScanRadarViewTest::progressStepsScatterTheBlipsWithinReach()
{
    ScanRadarView view(texts(), tints());
    ScanRadarDial *dial = view.dial();
    // Each of the 20 steps gives a new scanned count. Every blip must move and stay within 50
    // points of the centre on both axes.
    for (int step = 1; step <= 20; ++step) {
        const std::array<QPointF, ScanRadarDial::kBlipCount> before = dial->blipOffsets();
        view.setProgress(step, 20, QStringLiteral("C%1USDT").arg(step));
        const std::array<QPointF, ScanRadarDial::kBlipCount> after = dial->blipOffsets();
        for (int blip = 0; blip < ScanRadarDial::kBlipCount; ++blip) {
            QVERIFY(std::abs(after[blip].x()) <= 50 && std::abs(after[blip].y()) <= 50);
            QVERIFY(after[blip] != before[blip]);
        }
    }
    // The same figures again are no step: the blips stay.
    const std::array<QPointF, ScanRadarDial::kBlipCount> settled = dial->blipOffsets();
    view.setProgress(20, 20, QStringLiteral("C20USDT"));
    QVERIFY(dial->blipOffsets() == settled);
}

void ScanRadarViewTest::dialTurnsAndBreathesOnlyWhileShown()
{
    ScanRadarDial dial(Colors::warning());
    // Before showing, the angle is 0, the scale is 1 and nothing runs.
    QCOMPARE(dial.rotationAngle(), 0.0);
    QCOMPARE(dial.pulseScale(), 1.0);
    QVERIFY(!dial.isAnimating());
    dial.show();
    QVERIFY(dial.isAnimating());
    // Once shown, the angle rises but stays under one full turn, and the pulse rises above 1 but
    // not past its 1.1 top.
    QTRY_VERIFY(dial.rotationAngle() > 0.0);
    QTRY_VERIFY(dial.pulseScale() > 1.0);
    QVERIFY(dial.pulseScale() <= 1.1);
    QVERIFY(dial.rotationAngle() < 360.0);
    // Hiding stops the animation at once, without any wait.
    dial.hide();
    QVERIFY(!dial.isAnimating());
}

VANTOREL_TEST(ScanRadarViewTest)
#include "ScanRadarViewTest.moc"
