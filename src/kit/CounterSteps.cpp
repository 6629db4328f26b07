#include "CounterSteps.h"

namespace {

__extension__ typedef __int128 Wide;

// The difference in a wider type, so no pair of 64-bit numbers overflows.
Wide difference(int64_t start, int64_t target)
{
    return static_cast<Wide>(target) - static_cast<Wide>(start);
}

} // namespace

int64_t CounterSteps::step() const
{
    const Wide d = difference(start, target);
    const Wide truncated = d / kTicksPerSecond;
    // A rise of 1 to 29 would otherwise add nothing and never arrive.
    if (d > 0 && truncated < 1)
        return 1;
    return static_cast<int64_t>(truncated);
}

int64_t CounterSteps::ticks() const
{
    const Wide d = difference(start, target);
    if (d <= 0)
        return 1;
    const Wide s = step();
    return static_cast<int64_t>((d + s - 1) / s);
}

int64_t CounterSteps::valueAfter(int64_t tick) const
{
    if (tick <= 0)
        return start;
    if (tick >= ticks())
        return target;
    return static_cast<int64_t>(static_cast<Wide>(start) + static_cast<Wide>(tick) * step());
}
