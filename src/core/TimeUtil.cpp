/*
 * Turns seconds since the Unix epoch into UTC calendar text with std::chrono.
 */
#include "TimeUtil.h"

#include <fmt/format.h>

#include <chrono>

namespace vantorel {

std::string utcText(int64_t seconds)
{
    using namespace std::chrono;
    const sys_seconds point{std::chrono::seconds(seconds)};
    // Flooring instead of truncating keeps negative seconds on the earlier day, so -1 gives
    // 1969-12-31 23:59:59.
    const sys_days day = floor<days>(point);
    const year_month_day date{day};
    const hh_mm_ss time{point - day};
    return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d} +0000", int(date.year()), unsigned(date.month()),
                   unsigned(date.day()), static_cast<long long>(time.hours().count()),
                   static_cast<long long>(time.minutes().count()), static_cast<long long>(time.seconds().count()));
}

} // namespace vantorel
