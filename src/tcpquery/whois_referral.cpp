/*
 * Finds the first referral in a whois answer and turns it into a kind, host and port, and
 * remembers which servers a chain has asked. FindWhoIsReferral walks the lines for a known key
 * with a value, and ReadValue takes that value apart. The text comes from another server, so a
 * value that does not give a plain host is marked kUnfollowable and is not connected to.
 */
#include "tcpquery/whois_referral.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "foundation/text_compare.h"
#include "foundation/text_trim.h"
#include "tcpquery/host_port.h"

namespace {

constexpr int kWhoIsPort = 43;
constexpr int kRWhoIsPort = 4321;

// Expects the key trimmed and in lower case. The whole key must match, so "referrer" is not taken
// for "refer".
bool IsReferralKey(std::string_view key) {
    static constexpr std::array<std::string_view, 4> kKeys = {"refer", "registrar whois server",
                                                              "whois server", "referralserver"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

// A host a connection can be made to: a name of letters, digits, "-", "_" and ".", or an
// address (IPv6 with its colons).
bool IsAskableHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    // Taken as unsigned char because isalnum is undefined for negative values, which bytes above
    // 127 can be as plain char.
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
    });
}

CWhoIsReferral ReadValue(std::string_view value) {
    CWhoIsReferral referral;
    referral.text = std::string(value);
    referral.kind = CWhoIsReferral::EKind::kWhoIs;
    int defaultPort = kWhoIsPort;
    std::string_view authority = value;
    if (const auto scheme = value.find("://"); scheme != std::string_view::npos) {
        const std::string name = LowerCaseText(value.substr(0, scheme));
        if (name == "rwhois") {
            referral.kind = CWhoIsReferral::EKind::kRWhoIs;
            defaultPort = kRWhoIsPort;
        } else if (name != "whois") {
            // Host and port stay empty and 0; text holds the value for the note shown to the user.
            referral.kind = CWhoIsReferral::EKind::kUnfollowable;
            return referral;
        }
        authority = value.substr(scheme + 3);
        authority = authority.substr(0, authority.find('/'));
    }
    const CHostPort target = SplitHostPort(authority, defaultPort);
    if (target.error != CHostPort::kNone || !IsAskableHost(target.host)) {
        referral.kind = CWhoIsReferral::EKind::kUnfollowable;
        return referral;
    }
    referral.host = LowerCaseText(target.host);
    referral.port = target.port;
    return referral;
}

}  // namespace

CWhoIsReferral FindWhoIsReferral(std::span<const std::uint8_t> answer) {
    const std::string_view text(reinterpret_cast<const char*>(answer.data()),
                                std::min(answer.size(), kMostScanned));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        if (!IsReferralKey(LowerCaseText(TrimmedText(line.substr(0, colon))))) continue;
        std::string value = TrimmedText(line.substr(colon + 1));
        if (!value.empty() && value.back() == '\r') value.pop_back();
        // Trimmed again, since blanks may have stood before the carriage return.
        value = TrimmedText(value);
        // An empty value lets the search go on, but a value that cannot be followed ends it: later
        // lines are not tried.
        if (!value.empty()) return ReadValue(value);
    }
    return {};
}

bool CReferralChain::Ask(const std::string& host, int port) {
    // insert reports false for a key already held, so a repeat does not count towards the limit.
    // The port is part of the key: "whois.a.test:43" and "whois.a.test:4343" are two servers.
    return m_asked.insert(LowerCaseText(host) + ":" + std::to_string(port)).second;
}
