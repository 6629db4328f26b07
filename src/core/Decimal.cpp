#include "Decimal.h"

#include <charconv>
#include <cmath>

namespace vantorel {

std::optional<double> parseDecimal(std::string_view text)
{
    const bool explicitPlus = !text.empty() && text.front() == '+';
    if (explicitPlus)
        text.remove_prefix(1);
    // One sign at most: "+-1" and "++1" are not numbers.
    if (text.empty() || (explicitPlus && (text.front() == '-' || text.front() == '+')))
        return std::nullopt;
    // from_chars also takes "inf", "nan" and "infinity"; only plain decimal notation may pass.
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
        if (!allowed)
            return std::nullopt;
    }
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace vantorel
