// CWhoIsSocket: the whois engine of the WhoIs function. It asks one server, or, with "Follow
// Referrals" on, follows the chain of referrals from the server given: after each answer the server
// the answer names (CWhoIsReferral) is asked the same query within the same run, each answer headed
// by the server asked ("[whois.example.net]"). A chain stops at an answer without a referral, at
// one that cannot be followed (shown, not followed), at a server asked before (a loop), after
// CReferralChain::kMostServers servers, at Stop, or when a server does not answer within the
// step's time-out (a failure: "recv" with the time-out's error, code 11). Without following it
// is the one-server run of CTCPSocket, byte for byte, unless asked to head its answer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tcpquery/tcp_socket.h"
#include "tcpquery/whois_referral.h"

class CWhoIsSocket : public CTCPSocket {
public:
    explicit CWhoIsSocket(platform::CEventLoop& loop) : CTCPSocket(loop) {}

    // timeoutSeconds: how long each server of a chain may take to answer and close.
    void SetFollowReferrals(bool follow, int timeoutSeconds);
    // Heads each answer with its server even without following (after an RDAP answer), after a
    // note of why whois is asked, when there is one; following heads them anyway.
    void SetHeaded(bool headed, std::string note);
    void Go() override;

protected:
    void OnAnswerChunk(std::span<const std::uint8_t> bytes) override;
    void OnServerClosed() override;
    void OnTimer(platform::UINT id) override;

private:
    // Heads the next answer with the server asked and starts the step's time-out.
    void BeginStep(const std::string& host, int port);
    // The referral of the answer just ended, followed when the guards allow it.
    void FollowReferral();
    // A line of the chain's own (the reason it ends), on a line of its own.
    void WriteNote(const std::string& text);

    bool m_follow = false;
    bool m_headed = false;
    std::string m_note;
    platform::UINT m_timeoutMs = 0;
    CReferralChain m_chain;
    std::string m_askedHost;  // the server of the current step
    int m_askedPort = 0;
    std::vector<std::uint8_t> m_answer;  // the head of the answer of the current server
    bool m_lineOpen = false;             // the pane's text does not end with a line end
};
