// Numbers from the system's random source (getrandom), for what an off-path sender must not
// guess: the IDs of DNS queries.
#pragma once

#include <cstdint>

namespace platform {

// Sixteen random bits; never blocks once the system has started.
std::uint16_t Random16();

}  // namespace platform
