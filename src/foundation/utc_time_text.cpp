#include "foundation/utc_time_text.h"

#include <cstdio>
#include <ctime>

// Splits the time into whole seconds for the calendar fields and a remainder for the milliseconds:
// 1798958400125 gives 1798958400 and 125, written "2027-01-03T06:40:00.125Z".
std::string UtcTimeText(std::int64_t timeMs) {
    const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(timeMs % 1000));
    return text;
}
