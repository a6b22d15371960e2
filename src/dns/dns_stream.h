// The framing of DNS over TCP: every message travels behind a 2-byte big-endian length, and a
// reply may arrive over any number of reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The message at the front of the bytes received so far, without its length; none while some of
// its bytes (or of the length) have yet to come. Bytes after it are left alone.
std::optional<std::span<const std::uint8_t>> FirstStreamMessage(
    std::span<const std::uint8_t> received);
