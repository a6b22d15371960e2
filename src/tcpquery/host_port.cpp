#include "tcpquery/host_port.h"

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

}  // namespace

CHostPort SplitHostPort(std::string_view text, int defaultPort) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {std::string(text), defaultPort};
    const int port = LeadingNumber(text.substr(colon + 1));
    return {std::string(text.substr(0, colon)),
            port >= 1 && port <= kLargestPort ? port : defaultPort};
}
