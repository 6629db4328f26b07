/*
 * Checks UTF-8 text and splits it into user-perceived characters with utf8proc. Each walk decodes
 * one code point at a time with utf8proc_iterate. It then asks utf8proc_grapheme_break_stateful
 * whether a break falls between the previous code point and this one, keeping the break state
 * across the walk.
 */
#include "Utf8.h"

#include <utf8proc.h>

namespace vantorel {

bool isValidUtf8(std::string_view bytes)
{
    const auto *data = reinterpret_cast<const utf8proc_uint8_t *>(bytes.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
    while (left > 0) {
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(data, left, &codepoint);
        // utf8proc_iterate returns a negative error code for a malformed or truncated sequence.
        if (used <= 0)
            return false;
        data += used;
        left -= used;
    }
    return true;
}

std::string firstCharacters(std::string_view text, size_t count)
{
    const auto *begin = reinterpret_cast<const utf8proc_uint8_t *>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_ssize_t offset = 0;
    // A previous of -1 marks the first code point, which always opens a cluster without a break
    // query.
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    size_t clusters = 0;
    while (offset < size) {
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(begin + offset, size - offset, &codepoint);
        if (used <= 0)
            break;
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, codepoint, &state)) {
            // The check runs as cluster count+1 opens, so offset is where that cluster starts: for
            // "abc" and 2, 'c' returns "ab", and a count of 0 gives an empty string.
            if (clusters == count)
                return std::string(text.substr(0, static_cast<size_t>(offset)));
            ++clusters;
        }
        previous = codepoint;
        offset += used;
    }
    return std::string(text);
}

std::vector<std::string_view> graphemeClusters(std::string_view text)
{
    std::vector<std::string_view> clusters;
    if (!isValidUtf8(text))
        return clusters;
    const auto *begin = reinterpret_cast<const utf8proc_uint8_t *>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_ssize_t offset = 0;
    utf8proc_ssize_t clusterStart = 0;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    while (offset < size) {
        utf8proc_int32_t codepoint = 0;
        // Used is not checked here because the text was validated above.
        const utf8proc_ssize_t used = utf8proc_iterate(begin + offset, size - offset, &codepoint);
        if (previous >= 0 && utf8proc_grapheme_break_stateful(previous, codepoint, &state)) {
            clusters.push_back(text.substr(static_cast<size_t>(clusterStart), static_cast<size_t>(offset - clusterStart)));
            clusterStart = offset;
        }
        previous = codepoint;
        offset += used;
    }
    // The last cluster has no break after it and is pushed here; empty text gives no clusters.
    if (offset > clusterStart)
        clusters.push_back(text.substr(static_cast<size_t>(clusterStart)));
    return clusters;
}

} // namespace vantorel
