#pragma once

#include "kit/Animation.h"

#include <QAnimationDriver>

// Drives every Qt and kit animation of the process while it lives: time moves only when step() is
// called, so a test or a benchmark sees the same frames on any machine. Animations started
// while it is installed join it once their queued start has been delivered. Main thread.
class SteppedAnimationClock : public QAnimationDriver
{
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    SteppedAnimationClock(const SteppedAnimationClock &) = delete;
    SteppedAnimationClock &operator=(const SteppedAnimationClock &) = delete;

    void step(int milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
        m_kitClock.step(milliseconds);
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
    // The kit's own animations keep their own frame clock.
    Animation::SteppedClock m_kitClock;
};
