#include "tcpquery/host_port.h"

#include "foundation/host_input.h"

namespace {

constexpr int kLargestPort = 65535;

// The value of the leading digits; past the largest port it stops counting.
int LeadingNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > kLargestPort) return kLargestPort + 1;
    }
    return value;
}

// The port the text after a ":" gives.
int PortOf(std::string_view text, int defaultPort) {
    const int port = LeadingNumber(text);
    return port >= 1 && port <= kLargestPort ? port : defaultPort;
}

CHostPort SplitBracketed(std::string_view text, int defaultPort) {
    const std::size_t close = text.find(']');
    const std::string_view rest =
        close == std::string_view::npos ? std::string_view() : text.substr(close + 1);
    if (close == std::string_view::npos || (!rest.empty() && rest.front() != ':')) {
        return {std::string(text), defaultPort};
    }
    return {std::string(text.substr(1, close - 1)),
            rest.empty() ? defaultPort : PortOf(rest.substr(1), defaultPort)};
}

}  // namespace

CHostPort SplitHostPort(std::string_view text, int defaultPort) {
    if (text.starts_with('[')) return SplitBracketed(text, defaultPort);
    if (IsIPv6Literal(text)) return {std::string(text), defaultPort};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {std::string(text), defaultPort};
    return {std::string(text.substr(0, colon)), PortOf(text.substr(colon + 1), defaultPort)};
}
