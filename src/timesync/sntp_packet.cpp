/*
 * Builds the 48-byte time request and turns a 48-byte reply into fields, text and clock
 * arithmetic. A run stamps a request, parses the answer, checks that it carries a time, computes
 * the offset with the local arrival time and tests the round trip before the offset is used. The
 * functions keep no state: what one step needs from another is passed in as a message, a reply or
 * a result.
 */
#include "timesync/sntp_packet.h"

#include <cmath>

#include "foundation/display_text.h"
#include "foundation/format_text.h"
#include "platform/byte_order.h"
#include "timesync/time_text.h"

namespace {

// 70 years with 17 leap days are 25567 days, and 25567 * 86400 = 2208988800.
constexpr std::uint32_t kSeconds1900To1970 = 2208988800u;
constexpr double kTwoTo32 = 4294967296.0;

// Reads four bytes without a length check, so the caller must have made sure that at + 4 is within
// the span.
std::uint32_t ReadUint32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return DecodeBig32(&bytes[at]);
}

void WriteUint32(CSntpMessage& message, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) message[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

CSntpTimestamp ReadTimestamp(std::span<const std::uint8_t> bytes, std::size_t at) {
    return {ReadUint32(bytes, at), ReadUint32(bytes, at + 4)};
}

std::string StratumText(int stratum) {
    std::string text = FormatText("Stratum Level %d", stratum);
    if (stratum == 1) text += " (Primary reference, e.g. radio clock)";
    if (stratum >= 2 && stratum <= 15) text += " (Secondary reference)";
    return text;
}

std::string PollAndPrecisionText(int poll, int precision) {
    // 2^poll as a whole number: 0 for a negative power.
    const double seconds = std::trunc(std::ldexp(1.0, poll));
    return FormatText("\r\nPoll Interval %d (%.0f seconds), Precision %d (%.5f ms)\r\n", poll,
                      seconds, precision, std::ldexp(1.0, precision) * 1000.0);
}

std::string ReferenceIdText(const CSntpReply& reply) {
    const auto& id = reply.referenceId;
    if (reply.stratum == 0 || reply.stratum == 1) {
        // Four characters of server text, shown as a text pane shows received text; they stay
        // on their line, so a line end among them ends them as a zero byte does.
        const std::string shown = DisplayText(id);
        // Without a line end find gives npos, and substr then keeps the whole text.
        return "Reference Identifier " + shown.substr(0, shown.find("\r\n")) + "\r\n";
    }
    return FormatText("Reference Identifier %d.%d.%d.%d\r\n", id[0], id[1], id[2], id[3]);
}

}  // namespace

double CSntpTimestamp::Since1970() const {
    // The cast keeps the subtraction in 32 bits, so the result is never negative. Seconds of 0,
    // where the 1900 count starts again in 2036, give 2085978496, while a stamp from before 1970
    // also reads as a date after 2036.
    return static_cast<double>(static_cast<std::uint32_t>(seconds - kSeconds1900To1970)) +
           fraction / kTwoTo32;
}

CSntpMessage MakeSntpRequest(const platform::CClockTime& now) {
    CSntpMessage request{};
    request[0] = 0x0B;
    WriteUint32(request, 40, static_cast<std::uint32_t>(now.seconds + kSeconds1900To1970));
    // Milliseconds up to 999 stay below 2^32 here, so the cast cannot overflow; 500 gives
    // 0x80000000.
    WriteUint32(request, 44, static_cast<std::uint32_t>(now.milliseconds * 0.001 * kTwoTo32));
    return request;
}

CSntpTimestamp RequestTimestamp(const CSntpMessage& request) {
    return ReadTimestamp(request, 40);
}

std::optional<CSntpReply> ParseSntpReply(std::span<const std::uint8_t> bytes) {
    // This must come first: the reads below index up to byte 47 without checking.
    if (bytes.size() != kSntpMessageSize) return std::nullopt;
    CSntpReply reply;
    // For 0xE4, binary 11 100 100, the three fields are 3, 4 and 4.
    reply.leapIndicator = bytes[0] >> 6;
    reply.version = (bytes[0] >> 3) & 7;
    reply.mode = bytes[0] & 7;
    // The signed cast makes 0x90 stratum -112, which gets no suffix in the description.
    reply.stratum = static_cast<std::int8_t>(bytes[1]);
    reply.poll = static_cast<std::int8_t>(bytes[2]);
    reply.precision = static_cast<std::int8_t>(bytes[3]);
    reply.rootDelay = ReadUint32(bytes, 4);
    reply.rootDispersion = ReadUint32(bytes, 8);
    for (std::size_t i = 0; i < 4; ++i) reply.referenceId[i] = bytes[12 + i];
    reply.reference = ReadTimestamp(bytes, 16);
    reply.originate = ReadTimestamp(bytes, 24);
    reply.receive = ReadTimestamp(bytes, 32);
    reply.transmit = ReadTimestamp(bytes, 40);
    return reply;
}

bool CarriesTime(const CSntpReply& reply) {
    constexpr int kServerMode = 4;
    constexpr int kBroadcastMode = 5;
    return (reply.mode == kServerMode || reply.mode == kBroadcastMode) && reply.stratum != 0 &&
           reply.transmit != CSntpTimestamp{};
}

std::string DescribeSntpReply(const CSntpReply& reply) {
    std::string text = FormatText("Leap Indicator %d, NTP Version %d, Mode %d\r\n",
                                  reply.leapIndicator, reply.version, reply.mode);
    text += StratumText(reply.stratum);
    text += PollAndPrecisionText(reply.poll, reply.precision);
    // The unit is 1/65536 s, so 0x8000 * 1000 / 65536 = 500 ms.
    text += FormatText("Root Delay %.2f ms, Root Dispersion %.2f ms\r\n",
                       reply.rootDelay * 1000.0 / 65536.0, reply.rootDispersion * 1000.0 / 65536.0);
    text += ReferenceIdText(reply);
    const auto referenceSeconds = static_cast<std::int64_t>(reply.reference.Since1970());
    text += "Time server clock was last synchronized on " + FormatLongDateTime(referenceSeconds) +
            "\r\n\r\n";
    return text;
}

CSntpOffset ComputeSntpOffset(const CSntpReply& reply, double t4) {
    const double t1 = reply.originate.Since1970();
    const double t2 = reply.receive.Since1970();
    const double t3 = reply.transmit.Since1970();
    // With T1 = 0, T2 = 1.05, T3 = 1.06 and T4 = 0.12 the round trip is 0.12 - 0.01 = 0.11 and the
    // offset (1.05 + 0.94) / 2 = 0.995.
    return {(t4 - t1) - (t3 - t2), ((t2 - t1) + (t3 - t4)) / 2.0};
}

bool PlausibleRoundTrip(const CSntpReply& reply, const CSntpOffset& result, double waited) {
    // The request and T4 carry whole milliseconds, and the wait is counted in them too.
    constexpr double kSlack = 0.005;
    // The order of receive and transmit is tested by itself because a negative holding time would
    // be added to the round trip instead of taken off it.
    return reply.receive.Since1970() <= reply.transmit.Since1970() && result.roundTrip >= -kSlack &&
           result.roundTrip <= waited + kSlack;
}

platform::CClockTime ClockTimeOf(double seconds) {
    // floor, not truncation, keeps the milliseconds positive before 1970: -1.5 becomes -2 and 500.
    const double whole = std::floor(seconds);
    int milliseconds = static_cast<int>((seconds - whole) * 1000.0);
    // A tiny negative number such as -1e-20 has floor -1, and the difference rounds to exactly
    // 1.0, that is 1000 ms; the cap keeps the value in range.
    if (milliseconds > 999) milliseconds = 999;
    return {static_cast<std::int64_t>(whole), milliseconds};
}
