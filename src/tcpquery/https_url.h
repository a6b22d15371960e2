// An https address as an RDAP client follows it: "https://host[:port]/path", the host a name or
// an address (IPv6 in brackets); and where a redirect's Location leads from the address asked
// (an absolute https address, or a path on the same server). Other schemes are refused: an
// answer must not lead the client off TLS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CHttpsUrl {
    std::string host;  // an IPv6 address without its brackets
    int port = 443;
    std::string path;  // from its "/", "/" when none is given
    std::string Text() const;
    bool operator==(const CHttpsUrl&) const = default;
};

std::optional<CHttpsUrl> ReadHttpsUrl(std::string_view text);
std::optional<CHttpsUrl> FollowLocation(const CHttpsUrl& from, std::string_view location);
