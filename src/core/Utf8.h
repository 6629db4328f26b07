#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

bool isValidUtf8(std::string_view bytes);

// The first `count` user-perceived characters (extended grapheme clusters) of valid UTF-8
// text, or the whole text when it is shorter.
std::string firstCharacters(std::string_view text, size_t count);

} // namespace vantorel
