#include "netscan/port_probes.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

#include "foundation/engine_frame.h"
#include "netscan/reply_text.h"
#include "platform/descriptor_budget.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

// Descriptors kept free for the log, trace and hosts files, the loop and the look-ups.
constexpr int kDescriptorMargin = 32;

CSocketAddress PeerOf(const CPortTarget& target) {
    CSocketAddress peer = target.address;
    peer.SetPort(static_cast<std::uint16_t>(target.port));
    return peer;
}

}  // namespace

bool IsConnectedToItself(CSocketLayer& sockets, SOCKET socket, const CSocketAddress& peer) {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (sockets.GetSockName(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return false;
    }
    return CSocketAddress::FromSockaddr(reinterpret_cast<const sockaddr*>(&local), length) == peer;
}

CPortProbes::CPortProbes(CEventLoop& loop, IPortProbeOwner& owner)
    : CProbeSet(loop, "Port Probes Window"), m_sockets(loop.Sockets()), m_owner(owner) {}

CPortProbes::~CPortProbes() {
    Stop();
}

int CPortProbes::SlotsFor(int atOnce) {
    return std::max(std::min(atOnce, DescriptorsLeft(kDescriptorMargin)), 1);
}

void CPortProbes::Start(const CSettings& settings) {
    Stop();
    m_settings = settings;
    m_counts = {};
    StartSet(SlotsFor(settings.atOnce), settings.perSecond);
}

void CPortProbes::Stop() {
    for (auto& [socket, slot] : m_bySocket) m_sockets.CloseSocket(socket);
    m_bySocket.clear();
    ForgetAll();
    StopSchedule();
}

bool CPortProbes::NextTarget(CPortTarget& target) {
    return m_owner.NextProbeTarget(target);
}

bool CPortProbes::SendTry(std::size_t slot) {
    CloseProbeSocket(slot);  // the first try's, before the retry
    CPortProbe& probe = ProbeOf(slot);
    m_owner.ShowProbeStatus("Scanning port " + std::to_string(probe.target.port) + "/tcp on " +
                            probe.target.address.Text());
    const CSocketAddress peer = PeerOf(probe.target);
    const SOCKET socket = m_sockets.Socket(peer.Family(), SOCK_STREAM, 0);
    if (socket == INVALID_SOCKET) {
        const int error = WSAGetLastError();
        if (error == WSAEMFILE && !m_bySocket.empty()) {
            // Fewer at once from now on; this probe waits for one of the others to end.
            ShrinkTo(m_bySocket.size());
            return false;
        }
        Fail(slot, "socket (TCP)", error);
        return true;
    }
    probe.socket = socket;
    probe.connected = false;
    m_bySocket[socket] = slot;
    const long events = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
    if (m_sockets.AsyncSelect(socket, Handle(), WM_ENGINE_SELECT, events) != 0) {
        Fail(slot, "WSAAsyncSelect", WSAGetLastError());
        return true;
    }
    Wait(slot, kAnswerWait);
    if (m_sockets.Connect(socket, peer.Get(), peer.Length()) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        CPortOutcome& outcome = OutcomeOf(slot);
        outcome.call = "connect";
        outcome.error = WSAGetLastError();
        Finish(slot, CPortOutcome::kUnreachable);
    }
    return true;
}

void CPortProbes::OnProbeSelect(SOCKET socket, long event, int error) {
    const auto found = m_bySocket.find(socket);
    if (!ScheduleRunning() || found == m_bySocket.end()) return;
    const std::size_t slot = found->second;
    CPortProbe& probe = ProbeOf(slot);
    if (!probe.connected && (event == FD_CONNECT || error != 0)) Answered(slot);
    if (error != 0) {
        if (!probe.connected) return Finish(slot, CPortOutcome::kClosed);
        if (probe.response.empty()) probe.response = "Socket Error " + std::to_string(error);
        return Finish(slot, CPortOutcome::kOpen);
    }
    switch (event) {
        case FD_CONNECT:
            return OnConnected(slot);
        case FD_WRITE:
            return SendInquiry(slot);
        case FD_READ:
            return OnReadable(slot);
        case FD_CLOSE:
            return Finish(slot, CPortOutcome::kOpen);
        default:
            return;
    }
}

void CPortProbes::OnConnected(std::size_t slot) {
    CPortProbe& probe = ProbeOf(slot);
    if (IsConnectedToItself(m_sockets, probe.socket, PeerOf(probe.target))) {
        return Finish(slot, CPortOutcome::kClosed);
    }
    probe.connected = true;
    probe.outgoing = " \r\n";
    Wait(slot, kLaterWait);
}

void CPortProbes::SendInquiry(std::size_t slot) {
    CPortProbe& probe = ProbeOf(slot);
    if (probe.outgoing.empty()) return;
    const int sent = m_sockets.Send(probe.socket, probe.outgoing.data(), probe.outgoing.size());
    if (sent >= 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(probe.outgoing.data());
        m_owner.TraceProbeBytes("Message out", {bytes, static_cast<std::size_t>(sent)});
        probe.outgoing.erase(0, static_cast<std::size_t>(sent));
        return;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) Finish(slot, CPortOutcome::kUnlogged);
}

void CPortProbes::OnReadable(std::size_t slot) {
    CPortProbe& probe = ProbeOf(slot);
    std::uint8_t buffer[kPortReceiveBuffer];
    std::size_t batch = 0;
    int error = WSAEWOULDBLOCK;
    while (batch < kLargestPortBatch) {
        const int received = m_sockets.Recv(probe.socket, buffer, sizeof buffer);
        if (received == 0) return;  // the peer closed; FD_CLOSE follows
        if (received < 0) {
            error = WSAGetLastError();
            break;
        }
        const std::span<const std::uint8_t> chunk(buffer, static_cast<std::size_t>(received));
        m_owner.TraceProbeBytes("Message in", chunk);
        if (probe.response.size() < kLargestPortResponse) {
            AppendPrintableReply(probe.response, probe.hexRun, chunk);
        }
        batch += chunk.size();
    }
    if (error != WSAEWOULDBLOCK && probe.response.empty()) {
        probe.response = "Socket Error " + std::to_string(error);
    }
    Finish(slot, CPortOutcome::kOpen);
}

// A silent connect after its retry; a connected port that said nothing within its wait.
void CPortProbes::Expired(std::size_t slot, EWait wait) {
    CPortProbe& probe = ProbeOf(slot);
    if (wait == kAnswerWait) return Finish(slot, CPortOutcome::kSilent);
    if (probe.response.empty()) probe.response = "Timeout";
    Finish(slot, CPortOutcome::kOpen);
}

void CPortProbes::Finish(std::size_t slot, CPortOutcome::EKind kind) {
    CPortProbe& probe = ProbeOf(slot);
    CPortOutcome& outcome = OutcomeOf(slot);
    outcome.kind = kind;
    outcome.target = probe.target;
    if (kind == CPortOutcome::kOpen || kind == CPortOutcome::kUnlogged) {
        outcome.response = std::move(probe.response);
    }
    CloseProbeSocket(slot);
    Decide(slot);
}

void CPortProbes::Fail(std::size_t slot, std::string_view call, int error) {
    CPortOutcome& outcome = OutcomeOf(slot);
    outcome.kind = CPortOutcome::kFailed;
    outcome.target = ProbeOf(slot).target;
    outcome.call = call;
    outcome.error = error;
    CloseProbeSocket(slot);
    DecideFailed(slot);
}

void CPortProbes::CloseProbeSocket(std::size_t slot) {
    CPortProbe& probe = ProbeOf(slot);
    if (probe.socket == INVALID_SOCKET) return;
    m_bySocket.erase(probe.socket);
    m_sockets.CloseSocket(probe.socket);
    probe.socket = INVALID_SOCKET;
}

bool CPortProbes::Deliver(CPortOutcome& outcome) {
    if (outcome.kind == CPortOutcome::kClosed || outcome.kind == CPortOutcome::kSilent) {
        ++(outcome.kind == CPortOutcome::kClosed ? m_counts.closed : m_counts.silent);
        return false;
    }
    m_owner.OnPortDecided(outcome);
    return true;
}

void CPortProbes::ScheduleDone() {
    m_owner.OnProbesDone();
}

std::uint32_t CPortProbes::PromiseMs(EWait wait) const {
    return wait == kAnswerWait ? m_settings.connectTimeoutMs : m_settings.replyTimeoutMs;
}

std::string CPortProbes::LearnKey(std::size_t slot) const {
    return ProbeOf(slot).target.address.Text();
}
