#include "dns/dns_stream.h"

std::optional<std::span<const std::uint8_t>> FirstStreamMessage(
    std::span<const std::uint8_t> received) {
    if (received.size() < 2) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(received[0] << 8 | received[1]);
    if (received.size() - 2 < length) return std::nullopt;
    return received.subspan(2, length);
}
