/*
 * Turns plain numbers into finished text, sharing no state, so calls can come in any order. The
 * two delta functions read the sign in opposite senses: a negative whole-second delta and a
 * positive SNTP offset both mean a slow local clock.
 */
#include "timesync/time_text.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "foundation/format_text.h"
#include "platform/local_time.h"

std::string FormatLongDateTime(std::int64_t seconds) {
    // Where time_t is narrower than 64 bits, the cast below would otherwise turn an out-of-range
    // moment into a different date.
    if (seconds < std::numeric_limits<std::time_t>::min() ||
        seconds > std::numeric_limits<std::time_t>::max()) {
        return {};
    }
    return platform::FormatLocalTime("%A, %B %d, %Y %H:%M:%S", static_cast<std::time_t>(seconds));
}

std::string FormatTimeDelta(std::int64_t delta) {
    const char* label = delta < 0 ? "(Running slow)" : "(Running fast)";
    // The magnitude as unsigned, so that even the most negative delta has one.
    const std::uint64_t span =
        delta < 0 ? 0 - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
    // For 90061: 1 day, 3661 / 3600 = 1 hour, 61 / 60 = 1 minute, 1 second.
    return FormatText("Delta %s: %llu days, %02u:%02u:%02u\r\n", label,
                      static_cast<unsigned long long>(span / 86400),
                      static_cast<unsigned>(span % 86400 / 3600),
                      static_cast<unsigned>(span % 3600 / 60), static_cast<unsigned>(span % 60));
}

std::string FormatSntpDelta(double offset) {
    const char* label = offset > 0 ? "(Running slow)" : "(Running Fast)";
    const double magnitude = std::fabs(offset);
    if (magnitude < 1.0) return FormatText("Delta %s: %.3f ms\r\n", label, magnitude * 1000.0);
    return FormatText("Delta %s: %.6f seconds\r\n", label, magnitude);
}

std::string FormatRoundTrip(std::int64_t milliseconds) {
    return FormatText("Round Trip Time %lld ms\r\n", static_cast<long long>(milliseconds));
}
