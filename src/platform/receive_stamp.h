// The kernel's time stamp of each datagram a socket receives (SO_TIMESTAMPNS), taken when the
// datagram reached the host rather than when the loop got round to reading it, and the clock
// it is read against (CLOCK_REALTIME), so that a round trip measured from a send time of that
// clock leaves out the loop's own delays. A socket that has asked for stamps gets one with
// every datagram, as a control message of the receive that reads it (recvmsg): no call of its
// own. The kernel turns its stamps on a moment after the first socket of the system asks for
// them: a datagram that came before then carries the moment it was read.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>

namespace platform {

// Asks the kernel to stamp what the socket receives from now on.
void EnableReceiveStamps(int fd);
// The stamp a receive's control message carries, in ns since 1970; none for another message.
std::optional<std::int64_t> StampOf(const cmsghdr& message);
// The same clock now, in ns since 1970.
std::int64_t RealTimeNs();

}  // namespace platform
