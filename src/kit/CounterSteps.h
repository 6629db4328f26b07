#pragma once

#include <cstdint>

// The count of an animated counter from the number on display to its value, one tick every
// 1/30 s: a rise moves by a thirtieth of the difference (at least 1) per tick and ends on the
// tick that reaches or passes the value, showing the value; a fall, or no change, shows the
// value at the first tick. Pure; any thread.
struct CounterSteps
{
    int64_t start;
    int64_t target;

    static constexpr int kTicksPerSecond = 30;

    // What each tick adds.
    int64_t step() const;
    // The tick on which the count ends showing `target`.
    int64_t ticks() const;
    // The number shown after `tick` ticks (0: `start`).
    int64_t valueAfter(int64_t tick) const;
};
