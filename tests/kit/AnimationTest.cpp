/*
 * Tests Animation in two layers: the pure Timing::valueAt curve for single, reversing, endless and
 * delayed runs, and live runs stepped frame by frame through SteppedAnimationClock. A live run
 * reports values through its callback and advances only while its widget is shown. While hidden it
 * stays active but paused and resumes from where it stood. A single run on a widget never shown
 * jumps to its end, while an endless one waits at its start. Each run emits finished once, and
 * starting a new run replaces the one before.
 */
#include "kit/Animation.h"
#include "support/QtTestRun.h"
#include "support/SteppedAnimationClock.h"
#include "kit/Motion.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <vector>

class AnimationTest : public QObject
{
    Q_OBJECT

private slots:
    void valueAt_data();
    void valueAt();
    void singleRunReachesItsEndAndStops();
    void singleRunStartedOffScreenJumpsToItsEnd();
    void repeatingRunTicksOnlyWhileShown();
    void newRunReplacesTheOneBefore();
};

void AnimationTest::valueAt_data()
{
    QTest::addColumn<bool>("endless");
    QTest::addColumn<bool>("autoreverses");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<double>("expected");
    // Linear from 10 to 20 over 1000 ms.
    QTest::newRow("single, start") << false << false << 0 << qint64(0) << 10.0;
    QTest::newRow("single, midway") << false << false << 0 << qint64(500) << 15.0;
    QTest::newRow("single, end") << false << false << 0 << qint64(1000) << 20.0;
    QTest::newRow("single, long after") << false << false << 0 << qint64(5000) << 20.0;
    QTest::newRow("single reversing, at the turn") << false << true << 0 << qint64(1000) << 20.0;
    QTest::newRow("single reversing, on the way back") << false << true << 0 << qint64(1500) << 15.0;
    QTest::newRow("single reversing, ends where it began") << false << true << 0 << qint64(2500) << 10.0;
    // An endless run wraps at the end of each cycle, so 1000 ms reads the start value 10, not 20.
    QTest::newRow("endless, starts over") << true << false << 0 << qint64(1000) << 10.0;
    // 7250 ms is 250 ms into the eighth cycle: 10 + 0.25 × 10 = 12.5.
    QTest::newRow("endless, later cycle") << true << false << 0 << qint64(7250) << 12.5;
    // A reversing cycle lasts 2000 ms, up then down; 2250 ms is 250 ms into the second cycle's
    // rising leg.
    QTest::newRow("endless reversing, up") << true << true << 0 << qint64(2250) << 12.5;
    // 3750 ms is 1750 ms into the cycle, 750 ms down the falling leg: 20 − 7.5 = 12.5.
    QTest::newRow("endless reversing, down") << true << true << 0 << qint64(3750) << 12.5;
    // During the delay the value holds at the from value.
    QTest::newRow("delay, still at rest") << true << true << 400 << qint64(399) << 10.0;
    // The delay shifts the whole curve: 900 − 400 = 500 ms in, halfway, 15.
    QTest::newRow("delay, offsets the start") << true << true << 400 << qint64(900) << 15.0;
    // A delay longer than one cycle still only holds the start; 3000 − 2500 = 500 ms in gives 15.
    QTest::newRow("delay longer than a cycle") << true << false << 2500 << qint64(2400) << 10.0;
    QTest::newRow("delay longer than a cycle, running") << true << false << 2500 << qint64(3000) << 15.0;
}

void AnimationTest::valueAt()
{
    QFETCH(bool, endless);
    QFETCH(bool, autoreverses);
    QFETCH(int, delayMs);
    QFETCH(qint64, elapsedMs);
    QFETCH(double, expected);
    // From 10 to 20 over 1000 ms with a linear curve, plus the row's repeat settings.
    const Animation::Timing timing{10, 20, 1000, QEasingCurve(QEasingCurve::Linear),
                                   Animation::Repeat{endless, autoreverses, delayMs}};
    QCOMPARE(timing.valueAt(elapsedMs), expected);
}

void AnimationTest::singleRunReachesItsEndAndStops()
{
    SteppedAnimationClock clock;
    QWidget widget;
    widget.show();
    Animation animation(&widget);
    QSignalSpy finished(&animation, &Animation::finished);
    std::vector<double> steps;
    animation.start(1.0, 1.05, Motion::milliseconds(0.2), Motion::easeInOut(),
                    [&steps](double value) { steps.push_back(value); });
    QVERIFY(animation.isRunning());
    // start calls back once straight away with the from value, before any frame.
    QCOMPARE(steps, std::vector<double>{1.0});
    // 200 ms in frames of 16: twelve frames on the way, the thirteenth passes the end.
    for (int frame = 1; frame <= 12; ++frame) {
        clock.step(16);
        QCOMPARE(steps.size(), size_t(frame + 1));
        // With easeInOut each frame's value is above the last and below the end. Twelve frames are
        // 192 ms, still short of 200.
        QVERIFY(steps.back() > steps[steps.size() - 2]);
        QVERIFY(steps.back() < 1.05);
    }
    QVERIFY(animation.isRunning());
    // The thirteenth frame reaches 208 ms, past the end, so the callback gets exactly 1.05 and
    // finished fires.
    clock.step(16);
    QCOMPARE(steps.size(), size_t(14));
    QCOMPARE(steps.back(), 1.05);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!animation.isActive());
    QVERIFY(!animation.isRunning());
    // Ended: later frames step nothing.
    clock.step(16);
    QCOMPARE(steps.size(), size_t(14));
    QCOMPARE(finished.count(), 1);
}

void AnimationTest::singleRunStartedOffScreenJumpsToItsEnd()
{
    SteppedAnimationClock clock;
    QWidget widget;
    Animation animation(&widget);
    std::vector<double> steps;
    const auto record = [&steps](double value) { steps.push_back(value); };
    // Never shown: one step, straight to the end.
    animation.start(0.0, 1.0, 200, Motion::easeInOut(), record);
    QCOMPARE(steps, std::vector<double>{1.0});
    QVERIFY(!animation.isActive());

    // Hidden on the way: it holds still off screen, however long, and goes on from where it
    // stood when shown again.
    widget.show();
    steps.clear();
    // A minute-long run, so one 16 ms frame leaves the value still close to 1.0.
    animation.start(1.0, 0.0, 60000, Motion::easeInOut(), record);
    QVERIFY(animation.isRunning());
    clock.step(16);
    widget.hide();
    QVERIFY(animation.isActive());
    QVERIFY(!animation.isRunning());
    const std::vector<double> stepsWhenHidden = steps;
    // Thirty seconds of clock while hidden produce no steps.
    clock.step(30000);
    QCOMPARE(steps, stepsWhenHidden);
    // Showing again resumes the run without an extra callback.
    widget.show();
    QVERIFY(animation.isRunning());
    QCOMPARE(steps, stepsWhenHidden);
    clock.step(16);
    QCOMPARE(steps.size(), stepsWhenHidden.size() + 1);
    // One frame further on: 32 ms into the minute, where the half minute hidden would have
    // brought it to the middle.
    QVERIFY(steps.back() < stepsWhenHidden.back());
    QVERIFY(steps.back() > 0.99);
}

void AnimationTest::repeatingRunTicksOnlyWhileShown()
{
    SteppedAnimationClock clock;
    QWidget widget;
    Animation animation(&widget);
    double last = -1;
    // An endless linear run over 360 in 1000 ms moves 36 per 100 ms. The designated initialiser
    // leaves the other Repeat fields at their defaults.
    animation.start(0.0, 360.0, 1000, QEasingCurve(QEasingCurve::Linear), [&last](double value) { last = value; },
                    Animation::Repeat{.endless = true});
    // Waiting to be shown, standing at its start.
    QVERIFY(animation.isActive());
    QVERIFY(!animation.isRunning());
    // Before the widget is shown the run is active but paused, already called back with its start
    // value; unlike a single run, it does not jump to its end.
    QCOMPARE(last, 0.0);

    // Hidden before it was ever shown, it does not move either.
    clock.step(250);
    QCOMPARE(last, 0.0);

    widget.show();
    QVERIFY(animation.isRunning());
    clock.step(100);
    // 100 ms shown: 0.1 × 360 = 36.
    QCOMPARE(last, 36.0);
    widget.hide();
    QVERIFY(!animation.isRunning());
    QVERIFY(animation.isActive());
    clock.step(250);
    QCOMPARE(last, 36.0);
    widget.show();
    QVERIFY(animation.isRunning());
    QCOMPARE(last, 36.0);
    // On from where it stood, not from where the hidden time would have taken it.
    clock.step(100);
    // 36 + 36 = 72: the 250 ms spent hidden count for nothing.
    QCOMPARE(last, 72.0);

    // stopHere ends the run, leaving it neither active nor running.
    animation.stopHere();
    QVERIFY(!animation.isActive());
    QVERIFY(!animation.isRunning());
}

void AnimationTest::newRunReplacesTheOneBefore()
{
    // No stepped clock here, so real time drives the frames and QTRY_COMPARE waits for the 100 ms
    // run to finish.
    QWidget widget;
    widget.show();
    Animation animation(&widget);
    int firstSteps = 0;
    animation.start(0.0, 1.0, 60000, Motion::easeInOut(), [&firstSteps](double) { ++firstSteps; });
    // Counts the first run's immediate callback, so any later call to it would show up in the
    // comparison below.
    const int before = firstSteps;
    double second = -1;
    animation.start(5.0, 6.0, 100, Motion::easeInOut(), [&second](double value) { second = value; });
    QTRY_COMPARE(second, 6.0);
    QCOMPARE(firstSteps, before);
    // Once the replacing run reaches its end the animation is inactive, with nothing of the first
    // run left.
    QVERIFY(!animation.isActive());
}

VANTOREL_TEST(AnimationTest)
#include "AnimationTest.moc"
