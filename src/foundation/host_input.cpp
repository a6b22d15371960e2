#include "foundation/host_input.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHostNameChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
}

// The part of a web address after "scheme://" up to the next "/" or "?"; text itself when it
// has no "://".
std::string_view StripWebAddress(std::string_view text) {
    const std::size_t scheme = text.find("://");
    if (scheme == std::string_view::npos) {
        return text;
    }
    const std::string_view rest = text.substr(scheme + 3);
    return rest.substr(0, rest.find_first_of("/?"));
}

}  // namespace

int SplitHostAddress(std::string_view text, std::string& host, bool deObfuscate) {
    const std::string_view address = StripWebAddress(text);
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos) {
        return 0;
    }
    std::string part(address.substr(at + 1));
    if (deObfuscate) {
        DeObfuscateAddress(part);
    }
    host = std::move(part);
    return 1;
}

int SplitUserAddress(std::string_view text, std::string& user) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) {
        return 0;
    }
    std::string part(text.substr(0, at));
    user = std::move(part);
    return 1;
}

int DeObfuscateAddress(std::string& text) {
    if (text.empty()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return 0;
        }
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", value >> 24, (value >> 16) & 0xFFu,
                  (value >> 8) & 0xFFu, value & 0xFFu);
    text = dotted;
    return 1;
}

int IsHostNameText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0;
    }
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    for (const char c : trimmed) {
        if (!IsHostNameChar(c)) {
            return 0;
        }
    }
    return 1;
}

bool IsIPv6Literal(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        text = text.substr(1, close - 1);
    }
    text = text.substr(0, text.find('%'));  // a zone ("%eth0") names the link
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}
