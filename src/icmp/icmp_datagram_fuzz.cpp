// Fuzz target of the echo engine's received-datagram path: any bytes as a raw
// socket would hand them over (matching, timing, the row's fields), and any
// message of the datagram socket laid out as a raw datagram. Beside "no read
// past the end" it checks the rules that the engine relies on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "icmp/icmp_message.h"
#include "platform/icmp_transport.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t at,
                       std::uint16_t otherwise) {
    return bytes.size() >= at + 2 ? static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8)
                                  : otherwise;
}

void CheckRawDatagram(std::span<const std::uint8_t> datagram) {
    // Identifier and sequence taken where the datagram has them, so that
    // matches are common; the quoted ones come from a mismatch of those.
    const std::uint16_t identifier = Little16(datagram, 24, 0x1234);
    const std::uint16_t sequence = Little16(datagram, 26, 7);
    const bool matches = MatchReply(datagram, identifier, sequence);
    Check(!matches || (datagram.size() >= 28 && datagram[0] == 0x45));
    // The quoted request lies after the quoted header and its options, within the datagram.
    const std::optional<std::size_t> quoted = QuotedRequestAt(datagram);
    const std::uint16_t quotedIdentifier = Little16(datagram, quoted.value_or(48) + 4, 0x1234);
    const std::uint16_t quotedSequence = Little16(datagram, quoted.value_or(48) + 6, 7);
    if (MatchReply(datagram, quotedIdentifier, quotedSequence) &&
        (quotedIdentifier != identifier || quotedSequence != sequence)) {
        Check(quoted && *quoted >= 48 && *quoted + 8 <= datagram.size() && datagram[28] >> 4 == 4 &&
              datagram[37] == 1);
    }
    Check(ReadReplyFields(datagram).has_value() == (datagram.size() >= 28));

    // However the stamp reads, the time is never more than 500 ms above the
    // time since the request went out.
    const std::uint32_t now = 0x80000000u + Little16(datagram, 0, 0);
    const std::uint32_t sendTime = now - Little16(datagram, 2, 0) % 2000;
    Check(RoundTripTime(datagram, now, sendTime) <= (now - sendTime) + 500);
}

void CheckDatagramSocketLayout(std::span<const std::uint8_t> input) {
    if (input.size() < 16) return;
    platform::CIcmpMessageInfo info;
    info.error = input[0] & 1;
    info.ttl = input[1];
    info.type = input[2];
    info.code = input[3];
    std::memcpy(&info.source, &input[4], 4);
    std::memcpy(&info.requestTo, &input[8], 4);
    std::memcpy(&info.info, &input[12], 2);
    std::uint16_t identifier;
    std::memcpy(&identifier, &input[14], 2);
    const std::span<const std::uint8_t> message = input.subspan(16);

    const std::size_t room =
        info.error ? platform::kIcmpErrorHeaderRoom : platform::kIcmpReplyHeaderRoom;
    std::vector<std::uint8_t> buffer(room);
    buffer.insert(buffer.end(), message.begin(), message.end());
    Check(platform::CompleteIcmpDatagram(info, buffer, message.size(), identifier) ==
          buffer.size());
    Check(buffer[0] == 0x45);
    if (message.size() >= 8) {
        // The engine's own identifier and the message's sequence match the
        // laid out datagram: in the ICMP header of a reply, in the quoted
        // request of an error.
        const std::uint16_t value = Little16(input, 14, 0);
        Check(MatchReply(buffer, value, Little16(message, 6, 0)));
    }
    CheckRawDatagram(buffer);

    std::vector<std::uint8_t> small(buffer.size() - 1);
    Check(platform::CompleteIcmpDatagram(info, small, message.size(), identifier) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckRawDatagram(input);
    CheckDatagramSocketLayout(input);
    return 0;
}
