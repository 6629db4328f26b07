/*
 * Checks a contract symbol by splitting it into grapheme clusters. The last four clusters must be
 * exactly U, S, D and T. The first code point of every cluster must have ICU's Alphabetic or digit
 * property.
 */
#include "SymbolFormat.h"

#include "core/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <string_view>
#include <vector>

namespace vantorel {

namespace {

UChar32 firstCodePoint(std::string_view cluster)
{
    int32_t offset = 0;
    UChar32 codePoint = 0;
    // U8_NEXT yields a negative code point for an ill-formed sequence, which the caller rejects.
    U8_NEXT(cluster.data(), offset, static_cast<int32_t>(cluster.size()), codePoint);
    return codePoint;
}

} // namespace

bool isValidSymbolFormat(std::string_view text)
{
    const std::vector<std::string_view> characters = graphemeClusters(text);
    if (characters.size() <= 4)
        return false;
    constexpr std::array<std::string_view, 4> kSuffix{"U", "S", "D", "T"};
    for (size_t i = 0; i < kSuffix.size(); ++i) {
        if (characters[characters.size() - kSuffix.size() + i] != kSuffix[i])
            return false;
    }
    for (std::string_view character : characters) {
        const UChar32 codePoint = firstCodePoint(character);
        if (codePoint < 0 || !(u_isUAlphabetic(codePoint) || u_isdigit(codePoint)))
            return false;
    }
    return true;
}

} // namespace vantorel
