/*
 * Splits an https address into host, port and path, writes it back in one normal form, and
 * resolves a redirect target against the address that was asked. Reading strips the scheme, cuts
 * the authority off at the first slash, question mark or hash, and checks characters last, once
 * the parts are final. A redirect to a path keeps the host and port it came from; other targets go
 * through the same reader as a typed address.
 */
#include "tcpquery/https_url.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kHttpsPort = 443;

// Bytes a request line may carry: printable ASCII without blanks.
bool IsPathText(std::string_view path) {
    return std::all_of(path.begin(), path.end(),
                       [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

bool IsHostText(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == ':';
    });
}

}  // namespace

std::string CHttpsUrl::Text() const {
    // A colon in the host can only be part of an IPv6 address here, so it decides whether brackets
    // are put back. Port 443 is left out, which gives an address with and without ":443" the same
    // text.
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "https://" + shown + (port == kHttpsPort ? "" : ":" + std::to_string(port)) + path;
}

std::optional<CHttpsUrl> ReadHttpsUrl(std::string_view text) {
    constexpr std::string_view kScheme = "https://";
    if (text.size() < kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return std::nullopt;
    }
    text.remove_prefix(kScheme.size());
    const std::size_t slash = text.find_first_of("/?#");
    const std::string_view authority = text.substr(0, slash);
    CHttpsUrl url;
    url.path = slash == std::string_view::npos ? "/" : std::string(text.substr(slash));
    if (url.path[0] != '/') url.path.insert(0, "/");
    const std::size_t hash = url.path.find('#');
    if (hash != std::string::npos) url.path.resize(hash);
    const std::size_t colon = authority.rfind(':');
    // In "[fd00::1]" the last colon belongs to the address, as no "]" stands before it; in
    // "[fd00::1]:8443" it starts the port.
    const bool hasPort = colon != std::string_view::npos &&
                         (authority.front() != '[' || authority[colon - 1] == ']');
    if (hasPort) {
        const std::string_view digits = authority.substr(colon + 1);
        // At most five digits reach std::stoi, so its argument is 99999 at most and it cannot
        // throw.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            return std::nullopt;
        }
        url.port = std::stoi(std::string(digits));
        if (url.port < 1 || url.port > 65535) return std::nullopt;
    }
    std::string_view host = hasPort ? authority.substr(0, colon) : authority;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    url.host = std::string(host);
    // Blanks and line breaks are refused here because the path is later put into a request line
    // and the host into a header; a line break would start a header of its own.
    if (!IsHostText(url.host) || !IsPathText(url.path)) return std::nullopt;
    return url;
}

std::optional<CHttpsUrl> FollowLocation(const CHttpsUrl& from, std::string_view location) {
    // "//host/path" names another server, so it is not taken as a path; it falls through to
    // ReadHttpsUrl, which refuses it for want of a scheme.
    if (!location.empty() && location.front() == '/' && location.substr(0, 2) != "//") {
        CHttpsUrl next = from;
        next.path = std::string(location);
        if (!IsPathText(next.path)) return std::nullopt;
        return next;
    }
    return ReadHttpsUrl(location);
}
