// The kernel's time stamp of the last datagram a socket received (SIOCGSTAMPNS), taken when the
// datagram reached the host rather than when the loop got round to reading it, and the clock
// it is read against (CLOCK_REALTIME), so that a round trip measured from a send time of that
// clock leaves out the loop's own delays. A socket keeps stamps once EnableReceiveStamps has
// asked for them; it needs no other option, whichever receive reads it. The kernel turns its
// stamps on a moment after the first socket of the system asks for them: a datagram that came
// before then carries the moment it was read.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Asks the kernel to stamp what the socket receives from now on.
void EnableReceiveStamps(int fd);
// The stamp of the socket's last received datagram in ns since 1970; none before the first.
std::optional<std::int64_t> LastReceiveStampNs(int fd);
// The same clock now, in ns since 1970.
std::int64_t RealTimeNs();

}  // namespace platform
