#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vantorel {

// The element at `index`, or none when the index lies outside the list; never traps.
// Any thread.
template <typename T>
std::optional<T> safe(const std::vector<T> &values, std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        return std::nullopt;
    return values[static_cast<std::size_t>(index)];
}

} // namespace vantorel
