// The host text of the Finger, WhoIs and Quote Of The Day pages: a host name or address,
// optionally followed by ":" and a port ("whois.example:4343"); an IPv6 address takes brackets
// when a port follows ("[fd00::1]:79") and may stand bare without one ("fd00::1").
#pragma once

#include <string>
#include <string_view>

struct CHostPort {
    // A text that cannot name a host and port: one with two ":" or more that is no IPv6
    // address (bracketed or bare), and a port written as a number that no TCP port has (0 or
    // above 65535). Such a text is refused with ErrorText, never connected to.
    enum EError { kNone, kNoIPv6Address, kPortOutOfRange };
    std::string host;
    int port = 0;
    EError error = kNone;
    bool operator==(const CHostPort&) const = default;
};

inline constexpr char kHostNoIPv6Text[] = "The host is written as an IPv6 address but is none";
inline constexpr char kPortOutOfRangeText[] = "The port must be a number from 1 to 65535";
// The message of a refused text; "" for kNone.
const char* ErrorText(CHostPort::EError error);

// The port is the value of the digits that lead the text after the ":" when that value is from
// 1 to 65535; with no ":" or no digits it is the default port, and a number of any other value
// (a sign before it too) is refused (kPortOutOfRange).
// - A text that starts with "[": the host is what the brackets hold, and the port rule applies
//   to what follows ":" after the "]". A "[" without its "]", or something other than ":" after
//   the "]", is malformed: the whole text is the host (which no look-up finds) with the default
//   port. Brackets that hold two ":" or more but no IPv6 address are refused (kNoIPv6Address).
// - An IPv6 address without brackets ("::1", "fe80::1%eth0") is the host, with the default port;
//   any other text with two ":" or more is refused (kNoIPv6Address).
// - Any other text is split at its first ":".
CHostPort SplitHostPort(std::string_view text, int defaultPort);
