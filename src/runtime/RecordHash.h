#pragma once

#include <cstddef>
#include <functional>

namespace vantorel {

// A record's hash from its fields' hashes, combined in field order, so that records equal
// field by field hash alike and the order of the fields counts.
template <typename... Fields>
std::size_t hashFields(const Fields &...fields)
{
    std::size_t seed = 0;
    ((seed ^= std::hash<Fields>{}(fields) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

} // namespace vantorel
