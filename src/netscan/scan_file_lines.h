// The reading rule of the port files a scan can take its ports from: a services or protocol
// file gives the first TCP port of each line (the addresses of a hosts-style file are read by
// CAddressFile). The function looks at one line (without its line end).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The port a line of a services-style file names: the first token of digits before any "#"
// that is not followed by "/" or is followed by "/tcp" ("echo 7/tcp" gives 7, "echo 7/udp"
// nothing, "80 443" gives 80). Only ports from 1 to 65535 count: a larger number would be
// probed on another port than the row shows.
std::optional<std::uint32_t> PortFromLine(std::string_view line);
