#pragma once

#include <string>

// Numbers are written with {fmt} (fmt::format): "." as the decimal point and no grouping,
// whatever locale the process has set (Qt sets LC_ALL from the environment). Never the
// printf family, which follows that locale.
namespace vantorel {

// How formatCompactVolume writes a value below a thousand.
enum class BelowThousand
{
    whole,     // the whole number: "950"
    thousands, // still in thousands: "0.9K"
};

// A volume shortened: "B" from a billion, "M" from a million, "K" from a thousand, the
// figure with `decimals` decimals; the unit is chosen on the unrounded value, so 999,999,999
// with one decimal reads "1000.0M". A value below a thousand, and one that is not a number,
// is written as `below` says.
std::string formatCompactVolume(double value, int decimals, BelowThousand below);

} // namespace vantorel
