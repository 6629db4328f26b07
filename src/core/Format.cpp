/*
 * Shortens a volume into a figure with a billion, million or thousand unit.
 */
#include "Format.h"

#include <fmt/format.h>

namespace vantorel {

std::string formatCompactVolume(double value, int decimals, BelowThousand below)
{
    if (value >= 1e9)
        return fmt::format("{:.{}f}B", value / 1e9, decimals);
    if (value >= 1e6)
        return fmt::format("{:.{}f}M", value / 1e6, decimals);
    // A NaN fails every comparison, so it reaches this unit only under thousands.
    if (value >= 1e3 || below == BelowThousand::thousands)
        return fmt::format("{:.{}f}K", value / 1e3, decimals);
    return fmt::format("{:.0f}", value);
}

} // namespace vantorel
