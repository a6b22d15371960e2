// The host text of the Finger, WhoIs and Quote Of The Day pages: a host name or address,
// optionally followed by ":" and a port ("whois.example:4343"); an IPv6 address takes brackets
// when a port follows ("[fd00::1]:79") and may stand bare without one ("fd00::1").
#pragma once

#include <string>
#include <string_view>

struct CHostPort {
    std::string host;
    int port = 0;
    bool operator==(const CHostPort&) const = default;
};

// The port is the value of the digits that lead the text after the ":" when that value is from
// 1 to 65535; otherwise (no ":", no digits, 0, or a value no TCP port can have) it is the
// default port.
// - A text that starts with "[": the host is what the brackets hold, and the port rule applies
//   to what follows ":" after the "]". A "[" without its "]", or something other than ":" after
//   the "]", is malformed: the whole text is the host (which no look-up finds) with the default
//   port.
// - An IPv6 address without brackets ("::1", "fe80::1%eth0") is the host, with the default port.
// - Any other text is split at its first ":".
CHostPort SplitHostPort(std::string_view text, int defaultPort);
