/*
 * Tests the progress and status widgets in two layers. Pure geometry and arithmetic
 * (ProgressGeometry::Ring and Bar, CounterSteps) are checked by value, then the widgets built on
 * them are checked through their properties, their layout positions and the pixels of grabbed
 * images. The counter's animation is driven by a SteppedAnimationClock advanced by hand in fixed
 * frames, so each tick's emitted number can be observed in order. The ring's sweep is instead
 * waited out with QTRY_COMPARE. Small helpers turn a CounterSteps or a signal spy into a vector,
 * so whole sequences can be compared at once.
 */
#include "kit/AnimatedCounterView.h"
#include "support/QtTestRun.h"
#include "support/SteppedAnimationClock.h"
#include "kit/CounterSteps.h"
#include "kit/DesignSystem.h"
#include "kit/DotsLoadingView.h"
#include "kit/LinearProgressView.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/ProgressGeometry.h"
#include "kit/ProgressRingView.h"
#include "kit/ScanProgressView.h"
#include "kit/StatusBadgeView.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

using namespace DesignSystem;
using StatusType = StatusBadgeView::StatusType;

// QTest data columns need a registered metatype, so StatusType must be declared before
// statusKinds_data can add it as a column.
Q_DECLARE_METATYPE(StatusType)

namespace {

// Every number a count shows, tick by tick, after the one it starts from.
std::vector<int64_t> countSequence(const CounterSteps &steps)
{
    // Tick 0, the start, is left out and tick ticks() is included. For example, 0 to 60 yields 2,
    // 4, …, 60.
    std::vector<int64_t> shown;
    for (int64_t tick = 1; tick <= steps.ticks(); ++tick)
        shown.push_back(steps.valueAfter(tick));
    return shown;
}

// A frame a little longer than a tick of a count (1/30 s), so each frame moves a count on
// by exactly one tick.
constexpr int kTickFrameMs = 34;

// The numbers a counter's spy saw, in order.
std::vector<int64_t> shownNumbers(const QSignalSpy &spy)
{
    // Each emission's first argument is the number shown. Its position in the spy is the order of
    // emission.
    std::vector<int64_t> numbers;
    for (const QList<QVariant> &arguments : spy)
        numbers.push_back(arguments.at(0).value<int64_t>());
    return numbers;
}

// The range is inclusive and stops at the last value not past to. range(3, 99, 3) gives 33 values,
// from 3 to 99.
std::vector<int64_t> range(int64_t from, int64_t to, int64_t by)
{
    std::vector<int64_t> values;
    for (int64_t v = from; v <= to; v += by)
        values.push_back(v);
    return values;
}

} // namespace

class ProgressWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void ringGeometry_data();
    void ringGeometry();
    void ringSweepsToANewFraction();
    void ringTakesItsFrameAmongItsNeighbours_data();
    void ringTakesItsFrameAmongItsNeighbours();
    void barGeometry_data();
    void barGeometry();
    void statusKinds_data();
    void statusKinds();
    void counterSequence_data();
    void counterSequence();
    void counterKeepsWideNumbersExact();
    void counterCountsFromZeroOnAppearing();
    void newCountReplacesTheRunningOne();
    void counterOffScreenEndsOnItsValue();
    void scanProgress_data();
    void scanProgress();
    void scanProgressActivityComesAndGoes();
};

void ProgressWidgetsTest::ringGeometry_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("span");
    // Spans are negative because Qt counts positive angles counter-clockwise, and the arc runs
    // clockwise. Progress below 0 and above 1 is clamped to 0 and -360.
    QTest::newRow("empty") << 0.0 << 0.0;
    QTest::newRow("half") << 0.5 << -180.0;
    QTest::newRow("full") << 1.0 << -360.0;
    QTest::newRow("below 0 draws no arc") << -0.2 << 0.0;
    QTest::newRow("above 1 draws the full ring") << 1.5 << -360.0;
}

void ProgressWidgetsTest::ringGeometry()
{
    QFETCH(double, progress);
    QFETCH(double, span);
    QCOMPARE(ProgressGeometry::Ring::spanDegrees(progress), span);

    ProgressRingView ring(progress);
    QCOMPARE(ring.color(), Colors::primary());
    QCOMPARE(ring.lineWidth(), 6.0);
    QCOMPARE(ring.size(), 60.0);
    // The 60-point circle fills the frame; half of the 6-point stroke lies outside it.
    QCOMPARE(ring.geometry().circle(), QRectF(0, 0, 60, 60));
    // The drawn area is 66 = 60 + 2 × 3. Half of the 6-point stroke lies outside the circle on
    // each side.
    QCOMPARE(ring.geometry().drawnArea(), QRect(-3, -3, 66, 66));
    // The arc starts at 12 o'clock and runs clockwise.
    QCOMPARE(ProgressGeometry::Ring::kStartDegrees, 90.0);
}

void ProgressWidgetsTest::ringSweepsToANewFraction()
{
    // The ring is shown before the change so the new fraction animates. Until the sweep ends,
    // progress() already holds the target while shownProgress() lags behind it.
    ProgressRingView ring(0.25);
    ring.show();
    ring.setProgress(0.75);
    QCOMPARE(ring.progress(), 0.75);
    QVERIFY(ring.shownProgress() < 0.75);
    // QTRY_COMPARE runs the event loop until the sweep reaches 0.75 or the wait times out.
    QTRY_COMPARE(ring.shownProgress(), 0.75);

    // Off screen the new fraction stands at once.
    ring.hide();
    ring.setProgress(0.1);
    QCOMPARE(ring.shownProgress(), 0.1);
}

void ProgressWidgetsTest::ringTakesItsFrameAmongItsNeighbours_data()
{
    QTest::addColumn<double>("lineWidth");
    QTest::addColumn<double>("size");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("overflow");
    // Overflow is half the line width in each row: 6 → 3, 10 → 5, 3 → 1.5.
    QTest::newRow("default") << 6.0 << 60.0 << QSize(60, 60) << 3.0;
    QTest::newRow("10 wide, 80") << 10.0 << 80.0 << QSize(80, 80) << 5.0;
    QTest::newRow("odd stroke") << 3.0 << 24.0 << QSize(24, 24) << 1.5;
}

void ProgressWidgetsTest::ringTakesItsFrameAmongItsNeighbours()
{
    QFETCH(double, lineWidth);
    QFETCH(double, size);
    QFETCH(QSize, frame);
    QFETCH(double, overflow);

    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    // The 20-pixel margins leave room above the ring for the overflowing stroke to land inside the
    // window. Zero spacing makes after's x exactly before's right edge plus the ring's width.
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    auto *before = new QWidget;
    before->setFixedSize(10, 10);
    auto *ring = new ProgressRingView(1.0, Colors::primary(), lineWidth, size);
    auto *after = new QWidget;
    after->setFixedSize(10, 10);
    layout->addWidget(before);
    layout->addWidget(ring);
    layout->addWidget(after);
    // The stretch takes the spare width, so the ring stays at its hinted size instead of being
    // widened.
    layout->addStretch(1);
    window.resize(200, 140);
    window.show();

    // Both hints equal the circle's size without the stroke overflow, so neighbours are placed as
    // if the ring were exactly size wide.
    QCOMPARE(ring->sizeHint(), frame);
    QCOMPARE(ring->minimumSizeHint(), frame);
    QCOMPARE(ring->rect().size(), frame);
    QCOMPARE(after->x(), before->x() + before->width() + frame.width());

    // The full ring's stroke shows half outside the frame, above its top edge, and no further.
    const QImage image = window.grab().toImage();
    // (2, 2) lies in the layout margin, where nothing but the window background is painted.
    const QColor background = image.pixelColor(2, 2);
    const int middle = ring->x() + frame.width() / 2;
    QVERIFY(image.pixelColor(middle, ring->y() - 1) != background);
    // ceil turns the 1.5 overflow into 2, so the checked pixel lies beyond any antialiased edge.
    // For the default row, ring->y() - 4 must be background.
    QCOMPARE(image.pixelColor(middle, ring->y() - int(std::ceil(overflow)) - 1), background);
}

void ProgressWidgetsTest::barGeometry_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("fillWidth");
    QTest::newRow("empty") << 0.0 << 0.0;
    QTest::newRow("half") << 0.5 << 100.0;
    QTest::newRow("full") << 1.0 << 200.0;
    // The fill is not clamped: 1.25 × 200 = 250, wider than the track. A negative fraction gives
    // zero width.
    QTest::newRow("over, not clamped") << 1.25 << 250.0;
    QTest::newRow("negative, nothing drawn") << -0.5 << 0.0;
}

void ProgressWidgetsTest::barGeometry()
{
    QFETCH(double, progress);
    QFETCH(double, fillWidth);
    const ProgressGeometry::Bar bar{200, 4};
    QCOMPARE(bar.track(), QRectF(0, 0, 200, 4));
    QCOMPARE(bar.fill(progress), QRectF(0, 0, fillWidth, 4));
    // The corner radius is half the 4-point height, which makes the ends round.
    QCOMPARE(bar.cornerRadius(), 2.0);

    // The widget takes the width it is offered, at its own height.
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new LinearProgressView(progress);
    layout->addWidget(view);
    host.resize(200, 50);
    host.show();
    // The width follows the 200 the layout offers, but the height stays 4 even though the host is
    // 50 tall.
    QCOMPARE(view->width(), 200);
    QCOMPARE(view->height(), 4);
    QCOMPARE(view->color(), Colors::primary());
    QCOMPARE(view->trackColor(), Colors::surfaceElevated());
}

void ProgressWidgetsTest::statusKinds_data()
{
    QTest::addColumn<StatusType>("status");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("icon");
    QTest::newRow("success") << StatusType::success << Colors::success() << "checkmark.circle.fill";
    QTest::newRow("warning") << StatusType::warning << Colors::warning() << "exclamationmark.triangle.fill";
    QTest::newRow("error") << StatusType::error << Colors::error() << "xmark.circle.fill";
    QTest::newRow("info") << StatusType::info << Colors::info() << "info.circle.fill";
    QTest::newRow("neutral") << StatusType::neutral << Colors::neutral() << "circle.fill";
}

void ProgressWidgetsTest::statusKinds()
{
    QFETCH(StatusType, status);
    QFETCH(QColor, color);
    QFETCH(QString, icon);
    QCOMPARE(StatusBadgeView::color(status), color);
    QCOMPARE(QString::fromLatin1(StatusBadgeView::icon(status).name()), icon);

    StatusBadgeView badge(status, QStringLiteral("运行中"));
    // Sizing the badge to its hint makes the grabbed image just the capsule, so its edges and
    // mid-height can be found from the image size.
    badge.resize(badge.sizeHint());
    const QImage image = badge.grab().toImage();
    // Inside the capsule, clear of the label: the colour at 15 % over nothing.
    const QColor inside = image.pixelColor(3, image.height() / 2);
    QVERIFY(qAbs(inside.alphaF() - 0.15) < 0.02);
    QVERIFY(qAbs(inside.redF() - color.redF()) < 0.02);
    QVERIFY(qAbs(inside.blueF() - color.blueF()) < 0.02);
    // On the outline: more of the colour than the fill.
    QVERIFY(image.pixelColor(image.width() / 2, 0).alphaF() > 0.2);
}

void ProgressWidgetsTest::counterSequence_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<std::vector<int64_t>>("shown");
    // 0 to 100 rises by 3 per tick: 3, 6, …, 99, then the last tick lands on 100, giving 34 values
    // in all.
    std::vector<int64_t> hundred = range(3, 99, 3);
    hundred.push_back(100);
    QTest::newRow("0 to 100 by 3") << qint64(0) << qint64(100) << hundred;
    // 60 / 30 ticks = 2 per tick, so the steps are exact and there is no final catch-up.
    QTest::newRow("0 to 60 by 2, 30 ticks") << qint64(0) << qint64(60) << range(2, 60, 2);
    // No change, or a fall, ends in a single tick that already shows the target.
    QTest::newRow("no change: the value at the first tick") << qint64(0) << qint64(0) << std::vector<int64_t>{0};
    QTest::newRow("fall: the value at the first tick") << qint64(0) << qint64(-50) << std::vector<int64_t>{-50};
    // A rise under 30 moves by at least 1 instead of standing still.
    QTest::newRow("rise of 10 by 1") << qint64(0) << qint64(10) << range(1, 10, 1);
    QTest::newRow("rise of 1") << qint64(5) << qint64(6) << std::vector<int64_t>{6};
    // A rise of 29 moves by 1 a tick, so it takes 29 ticks from -28 to 0.
    QTest::newRow("rise of 29") << qint64(-29) << qint64(0) << range(-28, 0, 1);
}

void ProgressWidgetsTest::counterSequence()
{
    QFETCH(qint64, start);
    QFETCH(qint64, target);
    QFETCH(std::vector<int64_t>, shown);
    const CounterSteps steps{start, target};
    // valueAfter(0) is the starting value itself, which countSequence leaves out.
    QCOMPARE(steps.valueAfter(0), int64_t(start));
    QCOMPARE(countSequence(steps), shown);
}

void ProgressWidgetsTest::counterKeepsWideNumbersExact()
{
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    constexpr int64_t highest = std::numeric_limits<int64_t>::max();
    // The whole int64 range is wider than int64 can hold. The step must still come out positive,
    // and the last tick must land exactly on the maximum.
    const CounterSteps rise{lowest, highest};
    QVERIFY(rise.step() > 0);
    QCOMPARE(rise.valueAfter(rise.ticks()), highest);
    QVERIFY(rise.valueAfter(rise.ticks() - 1) < highest);
    const CounterSteps fall{highest, lowest};
    // A fall takes one tick even across the full range.
    QCOMPARE(fall.ticks(), int64_t(1));
    QCOMPARE(fall.valueAfter(1), lowest);
}

void ProgressWidgetsTest::counterCountsFromZeroOnAppearing()
{
    SteppedAnimationClock clock;
    AnimatedCounterView counter(100);
    QCOMPARE(counter.font().pixelSize(), Typography::title2().pixelSize());
    QCOMPARE(counter.font().weight(), QFont::Bold);
    QCOMPARE(counter.color(), Colors::textPrimary());
    // Nothing counts before the first appearance, not even a new value.
    counter.setValue(99);
    QCOMPARE(counter.displayValue(), int64_t(0));
    QVERIFY(!counter.isCounting());

    QSignalSpy shown(&counter, &AnimatedCounterView::displayValueChanged);
    counter.show();
    QVERIFY(counter.isCounting());
    // 99 by 3, one tick a frame: every multiple of 3 on the way up, each shown once.
    const std::vector<int64_t> expected = countSequence(CounterSteps{0, 99});
    // After each frame, the spy must hold exactly the first frame values, so no tick may be
    // skipped or repeated.
    for (size_t frame = 1; frame <= expected.size(); ++frame) {
        clock.step(kTickFrameMs);
        QCOMPARE(shownNumbers(shown), std::vector<int64_t>(expected.begin(), expected.begin() + std::ptrdiff_t(frame)));
    }
    QVERIFY(!counter.isCounting());
    QCOMPARE(counter.displayValue(), int64_t(99));
}

void ProgressWidgetsTest::newCountReplacesTheRunningOne()
{
    SteppedAnimationClock clock;
    // 3000 over 30 ticks is 100 per tick, so three frames show 300.
    AnimatedCounterView counter(3000);
    counter.show();
    // Three ticks of 100 into the count to 3000.
    for (int frame = 0; frame < 3; ++frame)
        clock.step(kTickFrameMs);
    QCOMPARE(counter.displayValue(), int64_t(300));
    QVERIFY(counter.isCounting());
    // The spy starts after the first count, so it sees only the numbers of the replacing count.
    QSignalSpy shown(&counter, &AnimatedCounterView::displayValueChanged);
    // A rise of a few: the old count, had it gone on, would carry the number to 3000.
    counter.setValue(310);
    // The 30-frame cap ends the loop even if counting never stops. The loop otherwise stops as
    // soon as the count ends.
    for (int frame = 0; frame < 30 && counter.isCounting(); ++frame)
        clock.step(kTickFrameMs);
    // The new count starts from the displayed 300 and steps by 1 to 310, not by the old count's
    // 100.
    QCOMPARE(shownNumbers(shown), countSequence(CounterSteps{300, 310}));
    QCOMPARE(counter.displayValue(), int64_t(310));
}

void ProgressWidgetsTest::counterOffScreenEndsOnItsValue()
{
    SteppedAnimationClock clock;
    AnimatedCounterView counter(3000);
    counter.show();
    clock.step(kTickFrameMs);
    QCOMPARE(counter.displayValue(), int64_t(100));
    // Hiding ends a running count and jumps straight to its target.
    counter.hide();
    QVERIFY(!counter.isCounting());
    QCOMPARE(counter.displayValue(), int64_t(3000));
    // A value set while hidden stands at once.
    counter.setValue(-7);
    QVERIFY(!counter.isCounting());
    QCOMPARE(counter.displayValue(), int64_t(-7));
}

void ProgressWidgetsTest::scanProgress_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("count");
    QTest::addColumn<double>("fraction");
    // A zero or negative total gives a fraction of 0. The count text shows the raw numbers either
    // way.
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << "0/0" << 0.0;
    QTest::newRow("a quarter") << qint64(30) << qint64(120) << "30/120" << 0.25;
    QTest::newRow("negative total") << qint64(3) << qint64(-4) << "3/-4" << 0.0;
    // 15 / 10 = 1.5, passed to the bar unclamped.
    QTest::newRow("past the total, not clamped") << qint64(15) << qint64(10) << "15/10" << 1.5;
}

void ProgressWidgetsTest::scanProgress()
{
    QFETCH(qint64, current);
    QFETCH(qint64, total);
    QFETCH(QString, count);
    QFETCH(double, fraction);
    // With the third argument false, no activity indicator or activity row exists.
    ScanProgressView view(current, total, false);
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("scanProgressTitle"))->text(),
             QStringLiteral("Scanning Progress"));
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("scanProgressCount"))->text(), count);
    QCOMPARE(view.progressBar()->progress(), fraction);
    QVERIFY(!view.activityIndicator());
    QVERIFY(!view.findChild<QWidget *>(QStringLiteral("scanProgressActivity")));

    // The bar's trailing end, track or fill, stands out from the panel it lies on, so even
    // an empty bar shows.
    view.resize(400, view.sizeHint().height());
    view.show();
    // The test waits until the window is exposed before grabbing it.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grab().toImage();
    const QRect bar = view.progressBar()->geometry();
    // Samples are taken 3 pixels in from the bar's right end: one at its vertical centre, and one
    // 3 pixels above the bar on the panel.
    const QColor end = image.pixelColor(bar.right() - 3, bar.center().y());
    const QColor panel = image.pixelColor(bar.right() - 3, bar.top() - 3);
    QCOMPARE(panel.rgb(), Colors::surfaceElevated().rgb());
    // Contrast is the sum of the absolute channel differences, out of a possible 765. At least 40
    // is required.
    const int contrast = std::abs(end.red() - panel.red()) + std::abs(end.green() - panel.green())
                         + std::abs(end.blue() - panel.blue());
    // On failure, the message names both colours.
    QVERIFY2(contrast >= 40, qPrintable(QStringLiteral("%1 on %2").arg(end.name(), panel.name())));
}

void ProgressWidgetsTest::scanProgressActivityComesAndGoes()
{
    ScanProgressView view(30, 120, true);
    view.resize(400, view.sizeHint().height());
    view.show();
    LoadingIndicatorView *indicator = view.activityIndicator();
    QVERIFY(indicator);
    QCOMPARE(indicator->style(), LoadingIndicatorView::LoadingStyle::dots);
    QCOMPARE(indicator->size(), 20.0);
    QCOMPARE(indicator->color(), Colors::primary());
    QVERIFY(indicator->isAnimating());
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("scanProgressActivityText"))->text(),
             QStringLiteral("Analyzing market data..."));

    view.setProgress(60, 120);
    QCOMPARE(view.progressBar()->progress(), 0.5);
    // The QPointer becomes null when the indicator is destroyed. This shows that
    // setScanning(false) deletes the indicator rather than hiding it.
    QPointer<LoadingIndicatorView> first = indicator;
    view.setScanning(false);
    QVERIFY(first.isNull());
    QVERIFY(!view.activityIndicator());
    // Turning scanning back on builds a new indicator, which is already animating.
    view.setScanning(true);
    QVERIFY(view.activityIndicator());
    QVERIFY(view.activityIndicator()->isAnimating());
}

VANTOREL_TEST(ProgressWidgetsTest)
#include "ProgressWidgetsTest.moc"
