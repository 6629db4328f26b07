#pragma once

#include <string_view>

namespace vantorel {

// Writes label + value + newline to standard output as one write, so lines from
// concurrent requests never interleave. Safe from any thread.
void logLine(std::string_view label, std::string_view value);

} // namespace vantorel
