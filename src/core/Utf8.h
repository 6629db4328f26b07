#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

bool isValidUtf8(std::string_view bytes);

// The first `count` user-perceived characters (extended grapheme clusters) of valid UTF-8
// text, or the whole text when it is shorter.
std::string firstCharacters(std::string_view text, size_t count);

// The user-perceived characters (extended grapheme clusters) of valid UTF-8 text, in
// order, as views into it; empty for text that is not valid UTF-8.
std::vector<std::string_view> graphemeClusters(std::string_view text);

} // namespace vantorel
