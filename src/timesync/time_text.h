// The texts of the time client that come from numbers: a date and time in the long local form,
// the delta lines of the Time and SNTP protocols and the round-trip line.
#pragma once

#include <cstdint>
#include <string>

// The local date and time of seconds since 1970 in the long form: "Saturday, October 30, 1999
// 14:05:09". Empty when the moment cannot be shown.
std::string FormatLongDateTime(std::int64_t seconds);

// Time protocol: delta = local clock - server time in whole seconds.
// "Delta (Running slow): 0 days, 00:00:02\r\n" for a negative delta, "(Running fast)" otherwise.
std::string FormatTimeDelta(std::int64_t delta);

// SNTP: offset = what the local clock must add to show the server's time, in seconds.
// "(Running slow)" for a positive offset, "(Running Fast)" otherwise; below one second in
// milliseconds ("Delta (Running slow): 250.000 ms\r\n"), else in seconds with six decimals.
std::string FormatSntpDelta(double offset);

// "Round Trip Time 12 ms\r\n".
std::string FormatRoundTrip(std::int64_t milliseconds);
