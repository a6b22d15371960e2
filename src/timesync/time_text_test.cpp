/*
 * Compares the exact text of the four formatters, with a table of inputs for each delta function
 * and single calls for the other two. The date checks also depend on the time zone, which is set
 * just before them.
 */
#include "timesync/time_text.h"

#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace {

TEST(TimeTextTest, TimeDeltaIsASpanOfDaysAndTime) {
    struct SCase {
        std::int64_t delta;
        const char* line;
    };
    // The last row has the magnitude 2^63, which no int64_t holds: after 106751991167300 full days
    // 55808 seconds remain, which is 15:30:08.
    const SCase cases[] = {
        {3, "Delta (Running fast): 0 days, 00:00:03\r\n"},  // the local clock is ahead
        {-2, "Delta (Running slow): 0 days, 00:00:02\r\n"},
        {0, "Delta (Running fast): 0 days, 00:00:00\r\n"},
        {86400 + 3600 + 61, "Delta (Running fast): 1 days, 01:01:01\r\n"},
        {-(40 * 86400 + 23 * 3600 + 59 * 60 + 59), "Delta (Running slow): 40 days, 23:59:59\r\n"},
        {INT64_MIN, "Delta (Running slow): 106751991167300 days, 15:30:08\r\n"},
    };
    for (const SCase& c : cases) EXPECT_EQ(FormatTimeDelta(c.delta), c.line) << c.delta;
}

TEST(TimeTextTest, SntpDeltaInMillisecondsBelowOneSecond) {
    struct SCase {
        double offset;
        const char* line;
    };
    // Zero shares the label of negative offsets; 1.0 already counts as seconds.
    const SCase cases[] = {
        {0.25, "Delta (Running slow): 250.000 ms\r\n"},
        {-2.5, "Delta (Running Fast): 2.500000 seconds\r\n"},
        {0.0, "Delta (Running Fast): 0.000 ms\r\n"},
        {-0.0004, "Delta (Running Fast): 0.400 ms\r\n"},
        {1.0, "Delta (Running slow): 1.000000 seconds\r\n"},
        {0.9999, "Delta (Running slow): 999.900 ms\r\n"},
        {-3600.125, "Delta (Running Fast): 3600.125000 seconds\r\n"},
    };
    // EXPECT_EQ lets the later rows run after a mismatch, and the streamed offset tells which row
    // failed.
    for (const SCase& c : cases) EXPECT_EQ(FormatSntpDelta(c.offset), c.line) << c.offset;
}

TEST(TimeTextTest, RoundTripAndLongDateTime) {
    EXPECT_EQ(FormatRoundTrip(12), "Round Trip Time 12 ms\r\n");
    EXPECT_EQ(FormatRoundTrip(-3), "Round Trip Time -3 ms\r\n");
    platform::CScopedEnv utc("TZ", "UTC", true);
    EXPECT_EQ(FormatLongDateTime(941292309), "Saturday, October 30, 1999 14:05:09");
    EXPECT_EQ(FormatLongDateTime(0), "Thursday, January 01, 1970 00:00:00");
}

}  // namespace
