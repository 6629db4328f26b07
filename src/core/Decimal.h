#pragma once

#include <optional>
#include <string_view>

namespace vantorel {

// Strict decimal parse of exchange texts: the whole text must be one finite number
// (optional sign, digits, optional fraction and exponent). Blanks, "inf", "nan", hex
// and anything else give no value.
std::optional<double> parseDecimal(std::string_view text);

} // namespace vantorel
