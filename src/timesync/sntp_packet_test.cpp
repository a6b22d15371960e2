/*
 * Checks the request bytes, the parsing, the description and the offset arithmetic of the time
 * messages against values worked out by hand. Replies are built byte by byte in CReplyBytes and go
 * through ParseSntpReply before anything else looks at them, so each table also exercises the
 * field offsets. Times are written as small distances from a base second, which keeps the expected
 * round trips and offsets readable.
 */
#include "timesync/sntp_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/test_support.h"

namespace {

// Stated again because the constant in the code under test is local to its own source file.
constexpr std::uint32_t k1970 = 2208988800u;

// A 48-byte reply with the given header bytes and timestamps (seconds since 1970, fractions).
struct CReplyBytes {
    // All bytes start as zero, so a test sets only the fields it is about.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(48, 0);
    void Put32(std::size_t at, std::uint32_t value) {
        // Most significant byte first: the shifts are 24, 16, 8 and 0.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
    void PutTime(std::size_t at, std::uint32_t since1970, std::uint32_t fraction = 0) {
        // Unsigned addition wraps at 2^32, the inverse of the subtraction in Since1970, so any
        // 32-bit time since 1970 comes back unchanged.
        Put32(at, since1970 + k1970);
        Put32(at + 4, fraction);
    }
    // value() throws if the bytes do not parse, which fails the test instead of going on with an
    // empty reply.
    CSntpReply Parse() const { return ParseSntpReply(bytes).value(); }
};

TEST(SntpPacketTest, RequestIsVersionOneClientWithTheLocalClock) {
    const CSntpMessage request = MakeSntpRequest({941292309, 500});
    EXPECT_EQ(request[0], 0x0B);
    // 941292309 + 2208988800 = 3150281109 = 0xBBC57995; 0.5 s = 0x80000000.
    const std::vector<std::uint8_t> transmit(request.begin() + 40, request.end());
    EXPECT_EQ(transmit, (std::vector<std::uint8_t>{0xBB, 0xC5, 0x79, 0x95, 0x80, 0, 0, 0}));
    // Only the first byte and the transmit timestamp may be set; the 39 bytes between them must
    // stay zero.
    for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
    EXPECT_EQ(RequestTimestamp(request), (CSntpTimestamp{0xBBC57995u, 0x80000000u}));
    // Milliseconds are truncated: 1 ms is 4294967.296 of 2^32.
    EXPECT_EQ(RequestTimestamp(MakeSntpRequest({0, 1})).fraction, 4294967u);
}

TEST(SntpPacketTest, OnlyExactlyFortyEightBytesAreAReply) {
    for (std::size_t size : {0u, 1u, 47u, 49u, 68u, 512u}) {
        // 0x24 is a valid first byte (version 4, mode 4), so the size alone is what gets these
        // refused.
        std::vector<std::uint8_t> bytes(size, 0x24);
        EXPECT_FALSE(ParseSntpReply(bytes).has_value()) << size;
    }
    CReplyBytes reply;
    reply.bytes[0] = 0xE4;  // LI 3, VN 4, mode 4
    reply.bytes[2] = 0xFA;  // poll -6
    // 0xE4 sets bits in all three parts of the first byte, so a wrong shift or mask shows; 0xFA
    // read as unsigned would give 250 instead of -6.
    const CSntpReply parsed = reply.Parse();
    EXPECT_EQ(parsed.leapIndicator, 3);
    EXPECT_EQ(parsed.version, 4);
    EXPECT_EQ(parsed.mode, 4);
    EXPECT_EQ(parsed.poll, -6);
}

TEST(SntpPacketTest, DescriptionLines) {
    // The expected date below is written in UTC, so the zone is set before any reply is described.
    platform::CScopedEnv utc("TZ", "UTC", true);
    struct SCase {
        std::uint8_t header[4];  // LI/VN/mode, stratum, poll, precision
        std::uint32_t rootDelay, rootDispersion;
        std::uint8_t referenceId[4];
        const char* text;
    };
    // The rows cover each stratum wording (primary, secondary, none for 0, 16 and negative values)
    // and the extremes of the signed powers. In the first row 0xEE is -18, and 2^-18 s is 0.00381
    // ms; in the second 0xFFFFFFFF / 65536 s is 65535999.98 ms, which shows that the dispersion is
    // taken as unsigned.
    const SCase cases[] = {
        {{0x0C, 2, 6, 0xEE},
         0x8000,
         0x10000,
         {127, 127, 1, 1},
         "Leap Indicator 0, NTP Version 1, Mode 4\r\n"
         "Stratum Level 2 (Secondary reference)\r\n"
         "Poll Interval 6 (64 seconds), Precision -18 (0.00381 ms)\r\n"
         "Root Delay 500.00 ms, Root Dispersion 1000.00 ms\r\n"
         "Reference Identifier 127.127.1.1\r\n"},
        {{0x24, 1, 10, 0xE9},
         0,
         0xFFFFFFFF,
         {'G', 'P', 'S', 0},
         "Leap Indicator 0, NTP Version 4, Mode 4\r\n"
         "Stratum Level 1 (Primary reference, e.g. radio clock)\r\n"
         "Poll Interval 10 (1024 seconds), Precision -23 (0.00012 ms)\r\n"
         "Root Delay 0.00 ms, Root Dispersion 65535999.98 ms\r\n"
         "Reference Identifier GPS\r\n"},
        {{0xDC, 0, 0xFA, 0},
         1,
         2,
         {'R', 'A', 'T', 'E'},
         "Leap Indicator 3, NTP Version 3, Mode 4\r\n"
         "Stratum Level 0\r\n"
         "Poll Interval -6 (0 seconds), Precision 0 (1000.00000 ms)\r\n"
         "Root Delay 0.02 ms, Root Dispersion 0.03 ms\r\n"
         "Reference Identifier RATE\r\n"},
        {{0x0C, 0x90, 127, 0x80},  // stratum -112, the largest and smallest powers
         0,
         0,
         {10, 0, 0, 255},
         "Leap Indicator 0, NTP Version 1, Mode 4\r\n"
         "Stratum Level -112\r\n"
         "Poll Interval 127 (170141183460469231731687303715884105728 seconds), "
         "Precision -128 (0.00000 ms)\r\n"
         "Root Delay 0.00 ms, Root Dispersion 0.00 ms\r\n"
         "Reference Identifier 10.0.0.255\r\n"},
        {{0x0C, 16, 0, 0},
         0,
         0,
         {1, 2, 3, 4},
         "Leap Indicator 0, NTP Version 1, Mode 4\r\n"
         "Stratum Level 16\r\n"
         "Poll Interval 0 (1 seconds), Precision 0 (1000.00000 ms)\r\n"
         "Root Delay 0.00 ms, Root Dispersion 0.00 ms\r\n"
         "Reference Identifier 1.2.3.4\r\n"},
    };
    for (const SCase& c : cases) {
        CReplyBytes reply;
        for (int i = 0; i < 4; ++i) reply.bytes[i] = c.header[i];
        reply.Put32(4, c.rootDelay);
        reply.Put32(8, c.rootDispersion);
        for (int i = 0; i < 4; ++i) reply.bytes[12 + i] = c.referenceId[i];
        // The reference time is the same for every row, so the date line can be added once to the
        // expected text below.
        reply.PutTime(16, 941292309);
        EXPECT_EQ(DescribeSntpReply(reply.Parse()),
                  std::string(c.text) +
                      "Time server clock was last synchronized on Saturday, October 30, 1999 "
                      "14:05:09\r\n\r\n");
    }
}

// The identifier of a primary reference is four characters of server text, shown as received
// text is shown; a line end among them ends them, as a zero byte does, so that they stay on
// their line.
TEST(SntpPacketTest, ReferenceIdentifierStaysOnItsLine) {
    struct SCase {
        std::uint8_t stratum;
        std::uint8_t referenceId[4];
        const char* shown;
    };
    // A lone CR and a lone LF both end the identifier, at the start, in the middle or as the last
    // character. The escape character is not a line end and comes through unchanged.
    const SCase cases[] = {
        {1, {'G', 'P', '\r', 'S'}, "GP"},      {0, {'\n', 'A', 'B', 'C'}, ""},
        {1, {'P', 'P', 'S', '\n'}, "PPS"},     {1, {'A', 0, 'B', 'C'}, "A"},
        {1, {0x1B, '[', '2', 'J'}, "\x1b[2J"},
    };
    for (const SCase& c : cases) {
        CReplyBytes reply;
        reply.bytes[0] = 0x24;
        reply.bytes[1] = c.stratum;
        for (int i = 0; i < 4; ++i) reply.bytes[12 + i] = c.referenceId[i];
        const std::string text = DescribeSntpReply(reply.Parse());
        // The search includes the end of the line before and the start of the line after, so extra
        // text or an extra line around the identifier makes it fail.
        EXPECT_NE(
            text.find("\r\nReference Identifier " + std::string(c.shown) + "\r\nTime server clock"),
            std::string::npos)
            << text;
        // Six lines and the empty one make seven line feeds, whatever the server put in the
        // identifier.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
    }
}

TEST(SntpPacketTest, TimestampsBeforeTheEpochWrapAsUnsigned) {
    // An unset reference timestamp (0 since 1900) reads as 2^32 - 2208988800 seconds.
    EXPECT_EQ(CSntpTimestamp{}.Since1970(), 2085978496.0);
    // 0x40000000 is a quarter of 2^32, hence .25 after the 10 seconds.
    EXPECT_DOUBLE_EQ((CSntpTimestamp{k1970 + 10, 0x40000000u}.Since1970()), 10.25);
}

TEST(SntpPacketTest, OffsetAndRoundTrip) {
    struct SCase {
        double t1, t2, t3, t4;  // seconds after 1000000000
        double roundTrip, offset;
    };
    // In the row 5, 4, 4.5, 5.5 the half second away equals the half second held, so the round
    // trip is 0, and the offset is (-1 + -1) / 2 = -1.
    const SCase cases[] = {
        {0, 0.25, 0.25, 0, 0, 0.25},  // the server is a quarter second ahead
        {0, -2.5, -2.5, 0, 0, -2.5},  // 2.5 seconds behind
        {0, 0.1, 0.1, 0.2, 0.2, 0},   // 100 ms each way, clocks equal
        {0, 1.05, 1.06, 0.12, 0.11, 0.995}, {5, 4, 4.5, 5.5, 0, -1},
        {0, 0.5, 0.52, 0.1, 0.08, 0.46},  // the server held the request 20 ms
    };
    for (const SCase& c : cases) {
        auto fraction = [](double s) { return static_cast<std::uint32_t>(s * 4294967296.0); };
        auto put = [&](CReplyBytes& reply, std::size_t at, double s) {
            // floor leaves a fraction from 0 up to 1 for negative times too: -2.5 becomes -3 and
            // 0.5.
            const double whole = std::floor(s);
            // Going through a signed integer matters for the negative rows: -3 added to the
            // unsigned base wraps to 999999997, whereas converting a negative double straight to
            // unsigned is undefined.
            reply.PutTime(at, 1000000000u + static_cast<std::int32_t>(whole), fraction(s - whole));
        };
        CReplyBytes reply;
        put(reply, 24, c.t1);
        put(reply, 32, c.t2);
        put(reply, 40, c.t3);
        const CSntpOffset result = ComputeSntpOffset(reply.Parse(), 1000000000.0 + c.t4);
        // Doubles near 1e9 are about 1.2e-7 apart, so the results cannot be compared exactly; 1e-6
        // leaves room for a few such steps.
        EXPECT_NEAR(result.roundTrip, c.roundTrip, 1e-6) << c.t2;
        EXPECT_NEAR(result.offset, c.offset, 1e-6) << c.t2;
    }
}

// A reply is believed only when its times fit the wait: the server's five years between
// receiving and sending, a transmit time before the receive time, or a round trip longer than
// the request waited are the marks of a forged or broken reply.
TEST(SntpPacketTest, RoundTripsThatCannotBeRealAreRefused) {
    struct SCase {
        const char* name;
        double t2, t3, t4, waited;  // seconds after T1
        bool plausible;
    };
    // The server one second ahead passes because its lead cancels out: 0.02 - 0.001 = 0.019,
    // within the wait of 0.02. The row named negative gives 0.02 - 0.19 = -0.17, far below the 5
    // ms of slack, and the row longer than the wait has 2.0 against 0.055.
    const SCase cases[] = {
        {"a server one second ahead", 1.01, 1.011, 0.02, 0.02, true},
        {"a server held the request", 0.3, 0.45, 0.2, 0.2, true},
        {"the milliseconds of the clocks", 0.0, 0.0, 0.0, 0.0, true},
        {"transmit five years after receive", 0.01, 0.01 + 157680000.0, 0.02, 0.02, false},
        {"transmit before receive", 0.5, 0.49, 0.02, 0.02, false},
        {"longer than the wait", 0.01, 0.01, 2.0, 0.05, false},
        {"negative", 0.01, 0.2, 0.02, 0.02, false},
    };
    for (const SCase& c : cases) {
        CReplyBytes reply;
        auto put = [&](std::size_t at, double s) {
            const double whole = std::floor(s);
            // No time in this table is negative, so the direct conversion to unsigned is enough
            // here.
            reply.PutTime(at, 1000000000u + static_cast<std::uint32_t>(whole),
                          static_cast<std::uint32_t>((s - whole) * 4294967296.0));
        };
        // T1 sits exactly on the base second, which is why the table's times count from it.
        put(24, 0);
        put(32, c.t2);
        put(40, c.t3);
        const CSntpReply parsed = reply.Parse();
        const CSntpOffset result = ComputeSntpOffset(parsed, 1000000000.0 + c.t4);
        EXPECT_EQ(PlausibleRoundTrip(parsed, result, c.waited), c.plausible) << c.name;
    }
}

TEST(SntpPacketTest, ClockTimeOfSplitsSecondsAndMilliseconds) {
    EXPECT_EQ(ClockTimeOf(1000.25), (platform::CClockTime{1000, 250}));
    // The fraction is 999.9 ms and is cut, not rounded, so it cannot carry into the next second.
    EXPECT_EQ(ClockTimeOf(1000.9999), (platform::CClockTime{1000, 999}));
    // The seconds go down to -2 and the milliseconds count up from there: -2 + 0.5 = -1.5.
    EXPECT_EQ(ClockTimeOf(-1.5), (platform::CClockTime{-2, 500}));
}

}  // namespace
