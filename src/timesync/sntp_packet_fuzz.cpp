// Fuzz target of the SNTP reply: any bytes parse only when they are 48, and every reply is
// described in its six lines and an empty one (no line end of the server's, bare or paired,
// among them, no zero byte), with finite offset arithmetic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "timesync/sntp_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<CSntpReply> reply = ParseSntpReply(std::span(data, size));
    if (reply.has_value() != (size == kSntpMessageSize)) std::abort();
    if (!reply) return 0;
    const std::string text = DescribeSntpReply(*reply);
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    if (lines != 7 || text.rfind("Leap Indicator ", 0) != 0 || !text.ends_with("\r\n\r\n")) {
        std::abort();
    }
    if (std::count(text.begin(), text.end(), '\r') != 7 ||
        std::count(text.begin(), text.end(), '\n') != 7 || text.find('\0') != std::string::npos) {
        std::abort();
    }
    const CSntpOffset result = ComputeSntpOffset(*reply, 1.7e9);
    if (!std::isfinite(result.offset) || !std::isfinite(result.roundTrip)) std::abort();
    const platform::CClockTime when = ClockTimeOf(1.7e9 + result.offset);
    if (when.milliseconds < 0 || when.milliseconds > 999) std::abort();
    return 0;
}
