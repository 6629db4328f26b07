#pragma once

#include <string_view>

namespace vantorel {

// The analyses' contract check: more than 4 user-perceived characters, ending with the
// upper-case "USDT", and every character a letter (Unicode Alphabetic) or a decimal digit
// (so "1000PEPEUSDT" passes), judged by its first code point. Case is not changed; text
// that is not valid UTF-8 fails.
bool isValidSymbolFormat(std::string_view text);

} // namespace vantorel
