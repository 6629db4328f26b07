#pragma once

#include <string>

namespace vantorel {

// printf-style formatting that always uses "." as the decimal point and no grouping,
// whatever locale the process has set (Qt sets LC_ALL from the environment).
std::string formatC(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace vantorel
