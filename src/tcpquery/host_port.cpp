#include "tcpquery/host_port.h"

#include "foundation/host_input.h"

namespace {

constexpr int kLargestPort = 65535;

bool HasTwoColons(std::string_view text) {
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of the leading digits; past the largest port it stops counting. -1 when there are
// none; a negative number is 0.
int LeadingNumber(std::string_view text) {
    if (text.size() >= 2 && text.front() == '-' && IsDigit(text[1])) return 0;
    if (text.empty() || !IsDigit(text.front())) return -1;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + (c - '0');
        if (value > kLargestPort) return kLargestPort + 1;
    }
    return value;
}

// The host with the port the text after a ":" gives.
CHostPort WithPort(std::string_view host, std::string_view port, int defaultPort) {
    const int number = LeadingNumber(port);
    if (number < 0) return {std::string(host), defaultPort};
    if (number < 1 || number > kLargestPort)
        return {std::string(host), 0, CHostPort::kPortOutOfRange};
    return {std::string(host), number};
}

CHostPort SplitBracketed(std::string_view text, int defaultPort) {
    const std::size_t close = text.find(']');
    const std::string_view rest =
        close == std::string_view::npos ? std::string_view() : text.substr(close + 1);
    if (close == std::string_view::npos || (!rest.empty() && rest.front() != ':')) {
        return {std::string(text), defaultPort};
    }
    const std::string_view host = text.substr(1, close - 1);
    if (HasTwoColons(host) && !IsIPv6Literal(host)) {
        return {std::string(host), 0, CHostPort::kNoIPv6Address};
    }
    return rest.empty() ? CHostPort{std::string(host), defaultPort}
                        : WithPort(host, rest.substr(1), defaultPort);
}

}  // namespace

const char* ErrorText(CHostPort::EError error) {
    switch (error) {
        case CHostPort::kNoIPv6Address:
            return kHostNoIPv6Text;
        case CHostPort::kPortOutOfRange:
            return kPortOutOfRangeText;
        default:
            return "";
    }
}

CHostPort SplitHostPort(std::string_view text, int defaultPort) {
    if (text.starts_with('[')) return SplitBracketed(text, defaultPort);
    if (IsIPv6Literal(text)) return {std::string(text), defaultPort};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {std::string(text), defaultPort};
    if (HasTwoColons(text)) return {std::string(text), 0, CHostPort::kNoIPv6Address};
    return WithPort(text.substr(0, colon), text.substr(colon + 1), defaultPort);
}
