// Fuzz target of the echo engine's ICMPv6 received-datagram path: any bytes as
// the ICMPv6 socket would hand them over (matching, timing, the row's fields),
// and any message of the datagram socket laid out by the transport. Beside "no
// read past the end" it checks the rules that the engine relies on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "icmp/icmp_message.h"
#include "platform/icmp6_transport.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t at,
                       std::uint16_t otherwise) {
    return bytes.size() >= at + 2 ? static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8)
                                  : otherwise;
}

bool IsIcmp6Header(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes.size() > at + 6 && bytes[at] >> 4 == 6 && bytes[at + 6] == 58;
}

void CheckDatagram(std::span<const std::uint8_t> datagram) {
    const std::uint16_t identifier = Little16(datagram, 44, 0x1234);
    const std::uint16_t sequence = Little16(datagram, 46, 7);
    if (MatchReply6(datagram, identifier, sequence)) {
        Check(datagram.size() >= 48 && IsIcmp6Header(datagram, 0));
    }
    // The quoted request lies after the quoted header and its extension headers, within the
    // datagram.
    const std::optional<std::size_t> quoted = QuotedRequest6At(datagram);
    const std::uint16_t quotedIdentifier = Little16(datagram, quoted.value_or(88) + 4, 0x1234);
    const std::uint16_t quotedSequence = Little16(datagram, quoted.value_or(88) + 6, 7);
    if (MatchReply6(datagram, quotedIdentifier, quotedSequence) &&
        (quotedIdentifier != identifier || quotedSequence != sequence)) {
        Check(quoted && *quoted >= 88 && *quoted + 8 <= datagram.size() && datagram[48] >> 4 == 6 &&
              datagram[*quoted] == 128);
        Check(datagram[40] >= 1 && datagram[40] <= 4);
    }
    const auto fields = ReadReply6Fields(datagram);
    Check(fields.has_value() == (datagram.size() >= 48));
    if (fields) Check(!MessageTypeText6(fields->type, fields->code, fields->mtu).empty());

    const std::uint32_t now = 0x80000000u + Little16(datagram, 0, 0);
    const std::uint32_t sendTime = now - Little16(datagram, 2, 0) % 2000;
    Check(RoundTripTime6(datagram, now, sendTime) <= (now - sendTime) + 500);
}

void CheckDatagramSocketLayout(std::span<const std::uint8_t> input) {
    if (input.size() < 44) return;
    platform::CIcmp6MessageInfo info;
    info.error = input[0] & 1;
    info.hopLimit = input[1];
    info.type = input[2];
    info.code = input[3];
    std::memcpy(info.source.data(), &input[4], 16);
    std::memcpy(info.requestTo.data(), &input[20], 16);
    std::memcpy(&info.info, &input[36], 4);
    std::uint16_t identifier;
    std::memcpy(&identifier, &input[40], 2);
    const bool restore = input[42] & 1;
    const std::span<const std::uint8_t> message = input.subspan(44);

    const std::size_t room =
        info.error ? platform::kIcmp6ErrorHeaderRoom : platform::kIcmp6ReplyHeaderRoom;
    std::vector<std::uint8_t> buffer(room);
    buffer.insert(buffer.end(), message.begin(), message.end());
    const std::optional<std::uint16_t> given =
        restore ? std::optional<std::uint16_t>(identifier) : std::nullopt;
    Check(platform::CompleteIcmp6Datagram(info, buffer, message.size(), given) == buffer.size());
    Check(IsIcmp6Header(buffer, 0));
    // A laid-out reply or error of an echo request matches the engine's own
    // identifier and the message's sequence.
    const std::uint16_t value = restore ? Little16(input, 40, 0) : Little16(message, 4, 0);
    const bool reply = !info.error && message.size() >= 8 && message[0] == 129;
    const bool error =
        info.error && info.type >= 1 && info.type <= 4 && message.size() >= 8 && message[0] == 128;
    if (reply || error) Check(MatchReply6(buffer, value, Little16(message, 6, 0)));
    CheckDatagram(buffer);

    std::vector<std::uint8_t> small(buffer.size() - 1);
    Check(platform::CompleteIcmp6Datagram(info, small, message.size(), given) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckDatagram(input);
    CheckDatagramSocketLayout(input);
    return 0;
}
