// A moment as the machine formats, the logs of kept runs and the charts write it: UTC with
// milliseconds, "2027-01-03T06:40:00.125Z".
#pragma once

#include <cstdint>
#include <string>

std::string UtcTimeText(std::int64_t millisecondsSince1970);
