// The reading rules of the files a scan can take its addresses and ports from: a hosts or
// lmhosts file gives the first dotted address of each line, a services or protocol file the
// first TCP port of each line. Each function looks at one line (without its line end).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/ip_address.h"

// The address a line of a hosts-style file names: the first blank- or tab-separated token
// before any "#" that holds only ".0123456789" and converts as a dotted address.
std::optional<CIPAddress> AddressFromLine(std::string_view line);

// The port a line of a services-style file names: the first token of digits before any "#"
// that is not followed by "/" or is followed by "/tcp" ("echo 7/tcp" gives 7, "echo 7/udp"
// nothing, "80 443" gives 80). Only ports from 1 to 65535 count: a larger number would be
// probed on another port than the row shows.
std::optional<std::uint32_t> PortFromLine(std::string_view line);
