#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

// Exchange times are milliseconds; dates are made from whole seconds (truncating division).
constexpr int64_t millisToSeconds(int64_t millis) { return millis / 1000; }

// "yyyy-MM-dd HH:mm:ss +0000" for seconds since the Unix epoch, in UTC.
std::string utcText(int64_t seconds);

} // namespace vantorel
