// SNTP messages (version 1 client requests, 48-byte replies) and the arithmetic of a reply.
//
// Layout, all numbers big-endian:
//   offset  size  field
//        0     1  LI (bits 7-6), VN (bits 5-3), Mode (bits 2-0); a request has 0x0B
//        1     1  stratum            2  1  poll (signed power of 2, s)
//        3     1  precision (signed power of 2, s)
//        4     4  root delay         8  4  root dispersion (unsigned, 1/65536 s)
//       12     4  reference identifier
//       16     8  reference timestamp   24  8  originate timestamp (T1)
//       32     8  receive timestamp (T2) 40  8  transmit timestamp (T3)
// A timestamp is 32 bits of seconds since 1900 and 32 bits of fraction; a request carries only
// its transmit timestamp (the local clock), which the server echoes as the originate timestamp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"

inline constexpr std::size_t kSntpMessageSize = 48;
using CSntpMessage = std::array<std::uint8_t, kSntpMessageSize>;

struct CSntpTimestamp {
    std::uint32_t seconds = 0;  // since 1900-01-01 00:00 UTC
    std::uint32_t fraction = 0;
    bool operator==(const CSntpTimestamp&) const = default;
    // Seconds since 1970: (seconds - 2208988800) modulo 2^32, plus the fraction.
    double Since1970() const;
};

struct CSntpReply {
    int leapIndicator = 0;
    int version = 0;
    int mode = 0;
    std::int8_t stratum = 0;
    std::int8_t poll = 0;
    std::int8_t precision = 0;
    std::uint32_t rootDelay = 0;
    std::uint32_t rootDispersion = 0;
    std::array<std::uint8_t, 4> referenceId{};
    CSntpTimestamp reference, originate, receive, transmit;
};

// The request, stamped with the local clock (milliseconds as the fraction).
CSntpMessage MakeSntpRequest(const platform::CClockTime& now);
// The transmit timestamp of a request.
CSntpTimestamp RequestTimestamp(const CSntpMessage& request);

// The reply's fields; nothing unless the bytes are exactly 48.
std::optional<CSntpReply> ParseSntpReply(std::span<const std::uint8_t> bytes);

// True when the reply carries a time the clock may be set from: it comes from a server (mode 4)
// or a broadcast (mode 5), its stratum is not 0 (a kiss-o'-death message such as "RATE") and its
// transmit timestamp is not zero.
bool CarriesTime(const CSntpReply& reply);

// The lines that describe a reply: leap indicator, version and mode; stratum; poll and precision;
// root delay and dispersion; reference identifier; last synchronisation, then an empty line.
std::string DescribeSntpReply(const CSntpReply& reply);

// Round trip d = (T4 - T1) - (T3 - T2) (the time on the way, less the time the server held the
// request), offset t = ((T2 - T1) + (T3 - T4)) / 2, in seconds, with T4 the local clock when the
// reply came, in seconds since 1970.
struct CSntpOffset {
    double roundTrip = 0;
    double offset = 0;
};
CSntpOffset ComputeSntpOffset(const CSntpReply& reply, double t4);

// True when the reply's times can be those of a real answer to a request that waited the seconds
// given for it: the server received the request before it sent the reply, and the round trip is
// neither negative nor longer than the wait (give or take the local clock's milliseconds). A
// reply that fails is a forged or broken one and must not set the clock.
bool PlausibleRoundTrip(const CSntpReply& reply, const CSntpOffset& result, double waited);

// A moment in seconds since 1970 as the clock takes it: whole seconds and milliseconds.
platform::CClockTime ClockTimeOf(double seconds);
