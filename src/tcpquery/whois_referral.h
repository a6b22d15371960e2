// Referrals in whois answers: where a server says the data is held elsewhere. The forms read:
//   refer:        whois.example.net                 (the root registry's answer)
//   Registrar WHOIS Server: whois.registrar.test    (a registry's answer; also "Whois Server:")
//   ReferralServer: whois://whois.example.net:4343  (an address registry's answer)
//   ReferralServer: rwhois://rwhois.example.net:4321/
// The first such line of an answer counts. A value that names another scheme (an http:// page)
// or no host that can be asked is a referral that cannot be followed. CReferralChain keeps the
// guards of one chain: no server asked twice and at most kMostServers servers in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

struct CWhoIsReferral {
    enum class EKind {
        kNone,          // the answer names no other server
        kWhoIs,         // a whois server: the query again, on its port (43 when none is given)
        kRWhoIs,        // a referral whois server: the query, then "-quit" (4321 when none)
        kUnfollowable,  // a referral in a form that cannot be asked: text holds its value
    };
    EKind kind = EKind::kNone;
    std::string host;
    int port = 0;
    std::string text;  // the value as the answer gave it
};

// The first referral of an answer; only the first kMostScanned bytes are read.
CWhoIsReferral FindWhoIsReferral(std::span<const std::uint8_t> answer);
constexpr std::size_t kMostScanned = 256 * 1024;

class CReferralChain {
public:
    static constexpr int kMostServers = 6;

    // Forgets the servers of the chain before.
    void Clear() { m_asked.clear(); }
    // Marks a server asked; false when it was asked before in this chain.
    bool Ask(const std::string& host, int port);
    // True when the chain has asked as many servers as it may.
    bool Full() const { return m_asked.size() >= static_cast<std::size_t>(kMostServers); }

private:
    std::set<std::string> m_asked;  // "host:port", the host in lower case
};
