// Local time as text. Conversions run in the C locale, so day and month names stay English
// whatever locale the process has set for itself.
#pragma once

#include <ctime>
#include <string>

namespace platform {

// The current local time formatted with the strftime conversions of format.
std::string FormatLocalTime(const char* format);

// The local time of when formatted with the strftime conversions of format. Gives an empty
// text when format is null, the time cannot be converted or the result does not fit in 4096
// bytes.
std::string FormatLocalTime(const char* format, std::time_t when);

}  // namespace platform
