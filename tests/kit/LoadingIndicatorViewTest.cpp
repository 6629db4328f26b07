/*
 * Tests for the loading indicator and its four styles: pulse, rotate, dots and wave. The
 * LoadingGeometry structs are first checked as plain arithmetic, for frame sizes, element rects,
 * opacities and overflow. Then the indicator widget is put into layouts and windows to check its
 * size hints, the effect bounds that let drawing spill past the frame, rendered pixels, each
 * element's timing, and that its animations run only while it is visible. Animation::SteppedClock
 * lets one test move time forward by a set number of milliseconds instead of waiting.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/DotsLoadingView.h"
#include "kit/LoadingGeometry.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/Motion.h"
#include "kit/PulseLoadingView.h"
#include "kit/RotateLoadingView.h"
#include "kit/WaveLoadingView.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

using namespace DesignSystem;
using Style = LoadingIndicatorView::LoadingStyle;

// Registers the style enum with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Style)

class LoadingIndicatorViewTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultIndicatorIsAPrimaryPulseOfForty();
    void pulseDiscs_data();
    void pulseDiscs();
    void dotsRow_data();
    void dotsRow();
    void waveBars_data();
    void waveBars();
    void rotatingRingNeverCloses_data();
    void rotatingRingNeverCloses();
    void ringHeadIsBrightUpToItsRoundCap_data();
    void ringHeadIsBrightUpToItsRoundCap();
    void takesTheStylesFrameAmongItsNeighbours_data();
    void takesTheStylesFrameAmongItsNeighbours();
    void drawingReachesPastTheFrame_data();
    void drawingReachesPastTheFrame();
    void timings_data();
    void timings();
    void movesOnlyWhileShownAndRestsOtherwise_data();
    void movesOnlyWhileShownAndRestsOtherwise();
};

void LoadingIndicatorViewTest::defaultIndicatorIsAPrimaryPulseOfForty()
{
    // Built with no arguments it is a primary-coloured pulse of size 40 whose inner frame is 24,
    // idle until shown.
    LoadingIndicatorView indicator;
    QCOMPARE(indicator.style(), Style::pulse);
    QCOMPARE(indicator.color(), Colors::primary());
    QCOMPARE(indicator.size(), 40.0);
    auto *pulse = qobject_cast<PulseLoadingView *>(indicator.styleView());
    QVERIFY(pulse);
    QCOMPARE(pulse->geometry().outerFrame(), 40.0);
    QCOMPARE(pulse->geometry().innerFrame(), 24.0);
    QVERIFY(!indicator.isAnimating());
}

void LoadingIndicatorViewTest::pulseDiscs_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("outer");
    QTest::addColumn<double>("outerOpacity");
    QTest::addColumn<double>("inner");
    // The rows follow one rule: at rest the outer disc is 0.8 of the size and the inner 0.36,
    // fully active 1.3 and 0.6, so 40 gives 32 and 52, 14.4 and 24; outer opacity falls from 0.8
    // to 0.3.
    QTest::newRow("40 at rest") << 40.0 << 0.0 << 32.0 << 0.8 << 14.4;
    QTest::newRow("40 active") << 40.0 << 1.0 << 52.0 << 0.3 << 24.0;
    QTest::newRow("20 at rest") << 20.0 << 0.0 << 16.0 << 0.8 << 7.2;
    QTest::newRow("20 active") << 20.0 << 1.0 << 26.0 << 0.3 << 12.0;
}

void LoadingIndicatorViewTest::pulseDiscs()
{
    QFETCH(double, size);
    QFETCH(double, phase);
    QFETCH(double, outer);
    QFETCH(double, outerOpacity);
    QFETCH(double, inner);
    const LoadingGeometry::Pulse pulse{size};
    const QRectF outerDisc = pulse.outerDisc(phase);
    const QRectF innerDisc = pulse.innerDisc(phase);
    QCOMPARE(outerDisc.width(), outer);
    QCOMPARE(outerDisc.height(), outer);
    QCOMPARE(innerDisc.width(), inner);
    QCOMPARE(pulse.outerOpacity(phase), outerOpacity);
    // About the centre of the frame; the grown disc reaches past it by the overflow.
    QCOMPARE(pulse.frame(), QSizeF(size, size));
    QCOMPARE(outerDisc.center(), QPointF(size / 2, size / 2));
    QCOMPARE(innerDisc.center(), outerDisc.center());
    // The overflow is how far the active disc passes the frame on each side: (52 - 40) / 2 = 6 at
    // size 40.
    const double overflow = pulse.overflow();
    QCOMPARE(QRectF(QPointF(0, 0), pulse.frame()).adjusted(-overflow, -overflow, overflow, overflow),
             pulse.outerDisc(1.0));
}

void LoadingIndicatorViewTest::dotsRow_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("dot");
    // The dot is a fifth of the size, 4 at 20 and 8 at 40, and the frame is one dot high.
    QTest::newRow("20") << 20.0 << 4.0;
    QTest::newRow("40") << 40.0 << 8.0;
}

void LoadingIndicatorViewTest::dotsRow()
{
    QFETCH(double, size);
    QFETCH(double, dot);
    const LoadingGeometry::Dots dots{size};
    QCOMPARE(dots.frame(), QSizeF(size, dot));
    // Dots sit two dot widths apart, left edges at 0, 2 and 4 dots, so the third ends at 5 dots,
    // the full width.
    QCOMPARE(dots.dot(0, 1.0), QRectF(0, 0, dot, dot));
    QCOMPARE(dots.dot(1, 1.0), QRectF(2 * dot, 0, dot, dot));
    QCOMPARE(dots.dot(2, 1.0), QRectF(4 * dot, 0, dot, dot));
    // At rest: half as large about the same centre, half as opaque.
    QCOMPARE(dots.dot(1, 0.0).size(), QSizeF(dot / 2, dot / 2));
    QCOMPARE(dots.dot(1, 0.0).center(), dots.dot(1, 1.0).center());
    QCOMPARE(dots.opacity(0.0), 0.5);
    QCOMPARE(dots.opacity(1.0), 1.0);
}

void LoadingIndicatorViewTest::waveBars_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("rest");
    // Bars rest at 0.3 of the size and stretch to the full size; the frame is 28 wide in both
    // rows.
    QTest::newRow("40") << 40.0 << 12.0;
    QTest::newRow("20") << 20.0 << 6.0;
}

void LoadingIndicatorViewTest::waveBars()
{
    QFETCH(double, size);
    QFETCH(double, rest);
    const LoadingGeometry::Wave wave{size};
    QCOMPARE(wave.frame(), QSizeF(28, size));
    QCOMPARE(wave.barHeight(0.0), rest);
    QCOMPARE(wave.barHeight(1.0), size);
    // A resting bar is centred vertically: at size 40 it is 12 high with its top at (40 - 12) / 2
    // = 14.
    QCOMPARE(wave.bar(0, 0.0), QRectF(0, (size - rest) / 2, 4, rest));
    // Bar 4 starts at x 24: bars 4 wide at a pitch of 6, the last ending at the frame's 28.
    QCOMPARE(wave.bar(4, 1.0), QRectF(24, 0, 4, size));
}

void LoadingIndicatorViewTest::rotatingRingNeverCloses_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("40") << 40.0;
    QTest::newRow("20") << 20.0;
}

void LoadingIndicatorViewTest::rotatingRingNeverCloses()
{
    QFETCH(double, size);
    const LoadingGeometry::Rotate ring{size};
    // 288 degrees is 80 percent of a turn, leaving a 72-degree gap.
    QCOMPARE(ring.arcDegrees(), 288.0);
    // The circle fills the frame; the stroke's outer half is the overflow.
    QCOMPARE(ring.circle(), QRectF(QPointF(0, 0), ring.frame()));
    QCOMPARE(ring.frame(), QSizeF(size, size));
    // Half of the 3-point stroke, at both sizes.
    QCOMPARE(ring.overflow(), 1.5);
}

void LoadingIndicatorViewTest::ringHeadIsBrightUpToItsRoundCap_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void LoadingIndicatorViewTest::ringHeadIsBrightUpToItsRoundCap()
{
    QFETCH(qreal, ratio);
    // The status row's spinner, at rest: its head at 3 o'clock, the ring running clockwise from
    // there, the head's round cap reaching up past it into the gap.
    QWidget window;
    window.resize(40, 40);
    const double size = 16;
    // A 16-point ring, rendered without being shown, so it is drawn at rest.
    auto *indicator = new LoadingIndicatorView(Style::rotate, Colors::textSecondary(), size, &window);
    indicator->setGeometry(QRect(QPoint(10, 10), indicator->sizeHint()));
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // The head point is the right end of the horizontal diameter: x at the frame's width, y at
    // half its height.
    const QPointF head = QPointF(indicator->pos()) + QPointF(size, size / 2);
    const auto alphaAt = [&](QPointF point) { return qAlpha(image.pixel((point * ratio).toPoint())); };
    // Three quarters of a point up lands on the cap in the gap, three quarters down on the stroke
    // itself; a quarter point to the right keeps both within the stroke's 1.5-point outer half.
    const int cap = alphaAt(head + QPointF(0.25, -0.75));
    const int ring = alphaAt(head + QPointF(0.25, 0.75));
    QVERIFY2(ring > 128, qPrintable(QString::number(ring)));
    // The cap must be at least 85 percent as opaque as the ring beside it.
    QVERIFY2(cap >= ring * 0.85, qPrintable(QStringLiteral("cap alpha %1 beside the ring's %2").arg(cap).arg(ring)));
}

void LoadingIndicatorViewTest::takesTheStylesFrameAmongItsNeighbours_data()
{
    QTest::addColumn<Style>("style");
    QTest::addColumn<double>("size");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("overflow");
    // The pulse grows to 1.3 x its frame; the ring's 3-point stroke is centred on the frame.
    QTest::newRow("pulse 40") << Style::pulse << 40.0 << QSize(40, 40) << 6.0;
    QTest::newRow("pulse 20") << Style::pulse << 20.0 << QSize(20, 20) << 3.0;
    QTest::newRow("rotate 40") << Style::rotate << 40.0 << QSize(40, 40) << 1.5;
    QTest::newRow("rotate 20") << Style::rotate << 20.0 << QSize(20, 20) << 1.5;
    // Dots and wave are drawn within their frames, so they report no overflow.
    QTest::newRow("dots 20") << Style::dots << 20.0 << QSize(20, 4) << 0.0;
    QTest::newRow("wave 40") << Style::wave << 40.0 << QSize(28, 40) << 0.0;
}

void LoadingIndicatorViewTest::takesTheStylesFrameAmongItsNeighbours()
{
    QFETCH(Style, style);
    QFETCH(double, size);
    QFETCH(QSize, frame);
    QFETCH(double, overflow);

    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *before = new QWidget;
    before->setFixedSize(10, 10);
    auto *indicator = new LoadingIndicatorView(style, Colors::primary(), size);
    auto *after = new QWidget;
    after->setFixedSize(10, 10);
    layout->addWidget(before);
    layout->addWidget(indicator);
    layout->addWidget(after);
    // The trailing stretch takes the spare width, so the indicator is laid out at its own frame.
    layout->addStretch(1);
    row.resize(200, 100);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    QCOMPARE(indicator->sizeHint(), frame);
    QCOMPARE(indicator->minimumSizeHint(), frame);
    QCOMPARE(indicator->rect().size(), frame);
    QCOMPARE(indicator->styleView()->rect().size(), frame);
    // With no margins or spacing the next neighbour starts right after the frame: 10 + 40 = 50 for
    // pulse 40.
    QCOMPARE(after->x(), before->width() + frame.width());
    // The drawing may cover the frame and its overflow, and no more.
    QCOMPARE(indicator->styleView()->overflow(), overflow);
    QGraphicsEffect *effect = indicator->graphicsEffect();
    QVERIFY(effect);
    const QRectF bounds(indicator->rect());
    // The effect widens the indicator's box by exactly the overflow on every side, which is what
    // lets the drawing show outside the widget.
    QCOMPARE(effect->boundingRectFor(bounds), bounds.adjusted(-overflow, -overflow, overflow, overflow));
}

void LoadingIndicatorViewTest::drawingReachesPastTheFrame_data()
{
    QTest::addColumn<Style>("style");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QPoint>("probe"); // a pixel outside the 40-point frame
    QTest::addColumn<bool>("drawn");
    // Probes are relative to the indicator's top-left; 4 points to the left lies inside the grown
    // pulse's 6-point overflow but outside the resting disc.
    QTest::newRow("pulse at rest stays inside") << Style::pulse << 0 << QPoint(-4, 20) << false;
    QTest::newRow("grown pulse reaches out") << Style::pulse << 1000 << QPoint(-4, 20) << true;
    // 20,40 is on the bottom edge, under the stroke's outer half; 20,42 is past its 1.5-point
    // reach.
    QTest::newRow("ring stroke's outer half") << Style::rotate << 0 << QPoint(20, 40) << true;
    QTest::newRow("beyond the ring's stroke") << Style::rotate << 0 << QPoint(20, 42) << false;
}

void LoadingIndicatorViewTest::drawingReachesPastTheFrame()
{
    QFETCH(Style, style);
    QFETCH(int, elapsedMs);
    QFETCH(QPoint, probe);
    QFETCH(bool, drawn);

    Animation::SteppedClock clock;
    QWidget window;
    window.resize(120, 120);
    auto *indicator = new LoadingIndicatorView(style, Colors::primary(), 40, &window);
    indicator->setGeometry(QRect(QPoint(40, 40), indicator->sizeHint()));
    window.show();
    // Stepping the clock moves the animations forward without waiting; the pulse's 1000 ms run
    // reaches its grown end at 1000.
    clock.step(elapsedMs);
    const QImage image = window.grab().toImage();
    const QPoint at = indicator->pos() + probe;
    // Pixel 2,2 of the window is its background, so any other colour at the probe counts as drawn.
    QCOMPARE(image.pixel(at) != image.pixel(QPoint(2, 2)), drawn);
}

void LoadingIndicatorViewTest::timings_data()
{
    QTest::addColumn<Style>("style");
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<bool>("autoreverses");
    QTest::addColumn<int>("delayStepMs");
    QTest::addColumn<bool>("linear");
    QTest::newRow("pulse") << Style::pulse << 1 << 1000 << true << 0 << false;
    QTest::newRow("rotate") << Style::rotate << 1 << 1000 << false << 0 << true;
    // Delays grow by one step per element, so the three dots start 0, 200 and 400 ms late; of the
    // four styles only rotate runs at constant speed and does not reverse.
    QTest::newRow("dots") << Style::dots << 3 << 600 << true << 200 << false;
    QTest::newRow("wave") << Style::wave << 5 << 800 << true << 100 << false;
}

void LoadingIndicatorViewTest::timings()
{
    QFETCH(Style, style);
    QFETCH(int, elements);
    QFETCH(int, durationMs);
    QFETCH(bool, autoreverses);
    QFETCH(int, delayStepMs);
    QFETCH(bool, linear);
    LoadingIndicatorView indicator(style, Colors::warning(), 20);
    QCOMPARE(indicator.color(), Colors::warning());
    LoadingStyleView *view = indicator.styleView();
    QCOMPARE(view->elementCount(), elements);
    const QEasingCurve curve = linear ? QEasingCurve(QEasingCurve::Linear) : Motion::easeInOut();
    for (int i = 0; i < elements; ++i) {
        const Animation::Timing &timing = view->timing(i);
        QCOMPARE(timing.from, 0.0);
        QCOMPARE(timing.to, 1.0);
        QCOMPARE(timing.durationMs, durationMs);
        QVERIFY(timing.repeat.endless);
        QCOMPARE(timing.repeat.autoreverses, autoreverses);
        QCOMPARE(timing.repeat.delayMs, i * delayStepMs);
        // The curve is compared by its values at four points of progress.
        for (double t : {0.1, 0.25, 0.5, 0.9})
            QCOMPARE(timing.curve.valueForProgress(t), curve.valueForProgress(t));
    }
}

void LoadingIndicatorViewTest::movesOnlyWhileShownAndRestsOtherwise_data()
{
    QTest::addColumn<Style>("style");
    QTest::newRow("pulse") << Style::pulse;
    QTest::newRow("rotate") << Style::rotate;
    QTest::newRow("dots") << Style::dots;
    QTest::newRow("wave") << Style::wave;
}

void LoadingIndicatorViewTest::movesOnlyWhileShownAndRestsOtherwise()
{
    QFETCH(Style, style);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *indicator = new LoadingIndicatorView(style);
    layout->addWidget(indicator);
    LoadingStyleView *view = indicator->styleView();
    // Every element must be at phase 0 for the view to count as at rest.
    const auto allAtRest = [view] {
        for (int i = 0; i < view->elementCount(); ++i) {
            if (view->phase(i) != 0.0)
                return false;
        }
        return true;
    };
    const auto nothingRuns = [view] {
        // Every Animation among the view's children counts; each must be neither active nor
        // running.
        for (const Animation *run : view->findChildren<Animation *>()) {
            if (run->isActive() || run->isRunning())
                return false;
        }
        return true;
    };
    QVERIFY(allAtRest());
    QVERIFY(nothingRuns());

    window.show();
    QVERIFY(indicator->isAnimating());
    QVERIFY(view->isTicking());
    QTRY_VERIFY(view->phase(0) > 0.0);

    // Taken off screen: back to rest, and no run left going.
    window.hide();
    QVERIFY(!indicator->isAnimating());
    QVERIFY(allAtRest());
    QVERIFY(nothingRuns());

    // A new appearance starts anew.
    window.show();
    QVERIFY(view->isTicking());
    QTRY_VERIFY(view->phase(0) > 0.0);
    // Hiding the indicator alone, with its window still shown, must rest it too.
    indicator->hide();
    QVERIFY(allAtRest());
    QVERIFY(nothingRuns());
}

VANTOREL_TEST(LoadingIndicatorViewTest)
#include "LoadingIndicatorViewTest.moc"
