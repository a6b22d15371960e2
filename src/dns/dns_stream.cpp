/*
 * Finds the first length-prefixed message in received bytes, returning a view into them that lasts
 * only as long as they do.
 */
#include "dns/dns_stream.h"

#include "platform/byte_order.h"

std::optional<std::span<const std::uint8_t>> FirstStreamMessage(
    std::span<const std::uint8_t> received) {
    if (received.size() < 2) return std::nullopt;
    const std::size_t length = DecodeBig16(received.data());
    if (received.size() - 2 < length) return std::nullopt;
    return received.subspan(2, length);
}
