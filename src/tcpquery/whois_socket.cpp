/*
 * Runs a chain of whois servers as one run. Go asks the first server, OnAnswerChunk gathers its
 * answer, and when the server closes, FollowReferral ends the run or asks the next server, where
 * the same round begins again. The steps share the answer so far, the server being asked, the set
 * of servers asked and whether the pane stands in the middle of a line. With neither following nor
 * a heading, the run is left to CTCPSocket.
 */
#include "tcpquery/whois_socket.h"

#include <algorithm>

#include "foundation/failure_codes.h"
#include "foundation/text_compare.h"
#include "platform/socket_errors.h"

namespace {

constexpr platform::UINT kStepTimer = 1;
constexpr int kWhoIsPort = 43;
constexpr int kLeastTimeout = 1;
constexpr int kMostTimeout = 600;

bool EndsLine(std::uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

// Port 43 is left out. An IPv6 address gets brackets only with a port, to keep its colons apart:
// "fd00:35::2" on 4343 becomes "[fd00:35::2]:4343".
std::string ServerName(const std::string& host, int port) {
    const bool bare6 = host.find(':') != std::string::npos;
    if (port == kWhoIsPort) return host;
    return (bare6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

void CWhoIsSocket::SetFollowReferrals(bool follow, int timeoutSeconds) {
    m_follow = follow;
    // Clamped before the cast, or a negative number would become a huge unsigned one; 0 gives 1000
    // ms.
    m_timeoutMs =
        static_cast<platform::UINT>(std::clamp(timeoutSeconds, kLeastTimeout, kMostTimeout)) * 1000;
}

void CWhoIsSocket::SetHeaded(bool headed, std::string note) {
    m_headed = headed;
    m_note = std::move(note);
}

void CWhoIsSocket::Go() {
    // Read before the base acts, so that the chain is set up only by a call that started a run.
    const bool wasRunning = IsRunning();
    CTCPSocket::Go();
    if (!(m_follow || m_headed) || wasRunning || !IsRunning()) return;
    m_chain.Clear();
    // The host given counts as the first of the servers a chain may ask.
    m_chain.Ask(HostName(), Port());
    // Answers of an earlier run that the pane keeps stand apart from this one's.
    const std::string before = Pane() ? Pane()->Text() : std::string();
    m_lineOpen = !before.empty() && !EndsLine(before.back());
    if (!before.empty()) WriteNote("");
    if (!m_note.empty()) WriteNote(m_note);
    BeginStep(HostName(), Port());
}

// Resets the state of one server's answer. With following on, each server gets the full timeout
// anew.
void CWhoIsSocket::BeginStep(const std::string& host, int port) {
    m_answer.clear();
    m_askedHost = host;
    m_askedPort = port;
    WriteNote("[" + ServerName(host, port) + "]");
    if (m_follow) StartTimer(kStepTimer, m_timeoutMs);
}

// Ends an open line first, so a note starts on its own line; an empty text then leaves a blank
// line.
void CWhoIsSocket::WriteNote(const std::string& text) {
    Write((m_lineOpen ? "\r\n" : "") + text + "\r\n");
    m_lineOpen = false;
}

void CWhoIsSocket::OnAnswerChunk(std::span<const std::uint8_t> bytes) {
    if (!m_follow || bytes.empty()) return;
    m_lineOpen = !EndsLine(bytes.back());
    // Keeps no more than the parser reads: with 262100 bytes held, 44 more fit. The inner min
    // keeps the unsigned subtraction from wrapping.
    const std::size_t room = kMostScanned - std::min(kMostScanned, m_answer.size());
    m_answer.insert(m_answer.end(), bytes.begin(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));
}

void CWhoIsSocket::OnServerClosed() {
    if (!m_follow || !IsRunning()) {
        Cancel();
        return;
    }
    // The answer is complete, so its time limit must not run on into the next step.
    StopTimer(kStepTimer);
    FollowReferral();
}

void CWhoIsSocket::FollowReferral() {
    const CWhoIsReferral referral = FindWhoIsReferral(m_answer);
    using EKind = CWhoIsReferral::EKind;
    if (referral.kind == EKind::kNone) {
        Cancel();
        return;
    }
    // A registrar's answer often names its own server: that ends the chain, as no referral.
    if (SameTextIgnoringCase(referral.host, m_askedHost) && referral.port == m_askedPort) {
        Cancel();
        return;
    }
    std::string stop;
    if (referral.kind == EKind::kUnfollowable) {
        stop = "[Referral not followed: " + referral.text + "]";
    } else if (m_chain.Full()) {
        // Full comes before Ask because Ask also marks the server; a server past the limit is not
        // marked.
        stop = "[Referral to " + ServerName(referral.host, referral.port) +
               " not followed: " + std::to_string(CReferralChain::kMostServers) + " servers asked]";
    } else if (!m_chain.Ask(referral.host, referral.port)) {
        stop = "[Referral to " + ServerName(referral.host, referral.port) +
               " not followed: asked before]";
    }
    if (!stop.empty()) {
        WriteNote("\r\n" + stop);
        Cancel();
        return;
    }
    // A referral whois server keeps the connection open for more directives until "-quit".
    std::string query = Query();
    // Added without a line end of its own, as the query is sent with one.
    if (referral.kind == EKind::kRWhoIs && !ThroughRelay()) query += "\r\n-quit";
    WriteNote("");
    // Comes before AskNext, so the old answer is gone and the heading written before the new
    // server's bytes arrive.
    BeginStep(referral.host, referral.port);
    AskNext(referral.host, referral.port, std::move(query));
}

void CWhoIsSocket::OnTimer(platform::UINT id) {
    if (id != kStepTimer) return;
    // Stopped first, so that it cannot fire again for a step that has already failed.
    StopTimer(kStepTimer);
    FailSocketCall(failure_code::tcp_query::kTimeOut, "recv", platform::WSAETIMEDOUT);
}
