// The host text of the Finger, WhoIs and Quote Of The Day pages: a host name or address,
// optionally followed by ":" and a port ("whois.example:4343").
#pragma once

#include <string>
#include <string_view>

struct CHostPort {
    std::string host;
    int port = 0;
    bool operator==(const CHostPort&) const = default;
};

// Splits the text at its first ":". The port is the value of the digits that lead the text after
// it when that value is from 1 to 65535; otherwise (no ":", no digits, 0, or a value no TCP port
// can have) it is the default port.
CHostPort SplitHostPort(std::string_view text, int defaultPort);
