/*
 * Resolves many addresses at once, either through the system resolver or by sending its own
 * queries over one UDP socket to one name server. The base class runs the schedule and calls
 * SendTry for a slot; the reply, the finished look-up or the expiry comes back as an event. Two
 * maps, from query ID and from request handle, lead that event to its slot. All the ways out meet
 * in Finish, which stores the outcome, drops the slot's map entries and lets the base class decide
 * the slot.
 */
#include "dns/resolve_probes.h"

#include <array>
#include <utility>

#include "dns/dns_query.h"
#include "foundation/engine_frame.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

constexpr std::size_t kDatagramSize = 1000;  // as the one-at-a-time walk reads a reply

}  // namespace

CResolveProbes::CResolveProbes(CEventLoop& loop, IResolveProbeOwner& owner)
    : CProbeSet(loop, "Resolve Probes Window"), m_loop(loop), m_owner(owner) {}

CResolveProbes::~CResolveProbes() {
    Stop();
}

void CResolveProbes::Start(const CSettings& settings) {
    // A second Start drops the sockets, requests and probes of the run before, so none of their
    // events can reach the new one.
    Stop();
    m_settings = settings;
    if (!settings.systemResolver) {
        m_socket = m_loop.Sockets().Socket(settings.server.Family(), SOCK_DGRAM, 0);
        if (m_socket == INVALID_SOCKET) return m_owner.OnResolveFailed("socket", WSAGetLastError());
        // Replies arrive as window messages. The schedule starts only after this succeeds, so no
        // query goes out on a socket whose replies would go unnoticed.
        if (m_loop.Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT, FD_READ) != 0) {
            return m_owner.OnResolveFailed("WSAAsyncSelect", WSAGetLastError());
        }
    }
    StartSet(settings.atOnce, settings.perSecond);
}

void CResolveProbes::Stop() {
    // Requests are cancelled before ForgetAll, because each was given a pointer to the entry
    // inside its probe.
    for (auto& [request, slot] : m_byRequest) m_loop.Resolver().CancelAsyncRequest(request);
    m_byRequest.clear();
    m_byId.clear();
    if (m_socket != INVALID_SOCKET) m_loop.Sockets().CloseSocket(m_socket);
    m_socket = INVALID_SOCKET;
    ForgetAll();
    StopSchedule();
}

bool CResolveProbes::NextTarget(CSocketAddress& address) {
    return m_owner.NextResolveTarget(address);
}

// Returns true even when nothing could be started, since Finish has then already settled the slot.
bool CResolveProbes::SendTry(std::size_t slot) {
    CResolveProbe& probe = ProbeOf(slot);
    if (!m_settings.systemResolver) return SendQuery(slot);
    probe.request = m_loop.Resolver().AsyncGetHostByAddr(Handle(), WM_ENGINE_HOSTBYADDR,
                                                         probe.target, &probe.entry);
    CResolveOutcome none;
    if (probe.request == 0) {
        Finish(slot, none);  // passed over, as a look-up that cannot start is
    } else {
        m_byRequest[probe.request] = slot;
    }
    return true;
}

// Depends only on the slot's target, the settings and the ID, so ReceiveReplies can build the same
// query again instead of keeping a copy for each probe.
std::size_t CResolveProbes::BuildProbeQuery(std::size_t slot, std::uint16_t id,
                                            std::span<std::uint8_t> message) const {
    const std::string query = ProbeOf(slot).target.Text();
    EQueryError error = EQueryError::None;
    return BuildQuery({query, m_settings.type, false, m_settings.recursionDesired, id}, message,
                      error);
}

bool CResolveProbes::SendQuery(std::size_t slot) {
    CResolveProbe& probe = ProbeOf(slot);
    // A new ID, none of the queries still waiting.
    std::uint16_t id;
    // CQueryIds rules out just the last 4096 IDs, and a query may wait longer than that. A
    // repeated ID would overwrite the map entry of the other slot, whose reply would then go to
    // the wrong probe.
    do {
        id = m_ids.Next();
    } while (m_byId.contains(id));
    std::array<std::uint8_t, kDatagramSize> message;
    const std::size_t length = BuildProbeQuery(slot, id, message);
    const int sent =
        length == 0 ? SOCKET_ERROR
                    : m_loop.Sockets().SendTo(m_socket, message.data(), length, 0,
                                              m_settings.server.Get(), m_settings.server.Length());
    if (sent == SOCKET_ERROR) {
        CResolveOutcome none;  // passed over, as a query that cannot be sent is
        Finish(slot, none);
        return true;
    }
    // IDs of earlier tries stay listed and mapped until Forget, so a late reply to an earlier try
    // still settles the slot.
    probe.ids.push_back(id);
    m_byId[id] = slot;
    Wait(slot, kAnswerWait);
    m_owner.OnQuerySent(probe.target, {message.data(), length});
    return true;
}

void CResolveProbes::OnProbeSelect(SOCKET socket, long event, int error) {
    // A message posted before Stop can still be delivered after it; the checks of schedule and
    // socket drop it.
    if (!ScheduleRunning() || socket != m_socket || event != FD_READ) return;
    if (error != 0) return m_owner.OnResolveFailed("recvfrom", error);
    ReceiveReplies();
}

// Reads one datagram per event. The read re-enables FD_READ, so Winsock posts another message if
// more data is waiting.
void CResolveProbes::ReceiveReplies() {
    std::array<std::uint8_t, kDatagramSize> datagram;
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const int received = m_loop.Sockets().RecvFrom(m_socket, datagram.data(), datagram.size(), 0,
                                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) m_owner.OnResolveFailed("recvfrom", error);
        return;
    }
    // Only the name server asked answers, with a response to one of the queries in flight.
    if (!(CSocketAddress::FromSockaddr(reinterpret_cast<const sockaddr*>(&from), fromLength) ==
          m_settings.server) ||
        received < 3 || (datagram[2] & 0x80) == 0) {
        return;
    }
    const std::span<const std::uint8_t> reply(datagram.data(), static_cast<std::size_t>(received));
    m_owner.OnReplyReceived(reply);
    // The ID is in network byte order: bytes 0x12 and 0x34 give 0x1234.
    const auto id = static_cast<std::uint16_t>(datagram[0] << 8 | datagram[1]);
    const auto found = m_byId.find(id);
    if (found == m_byId.end()) return;
    const std::size_t slot = found->second;
    std::array<std::uint8_t, kDatagramSize> query;
    // A matching ID is not enough: the reply must also repeat the question, which is checked
    // against the query rebuilt with the same ID.
    const std::size_t length = BuildProbeQuery(slot, id, query);
    if (!CarriesQuestion({query.data(), length}, reply)) return;
    Answered(slot);
    CResolveOutcome outcome;
    outcome.kind = CResolveOutcome::kReply;
    outcome.reply.assign(reply.begin(), reply.end());
    Finish(slot, outcome);
}

void CResolveProbes::OnProbeLookUp(HANDLE request, int error) {
    const auto found = m_byRequest.find(request);
    if (!ScheduleRunning() || found == m_byRequest.end()) return;
    const std::size_t slot = found->second;
    CResolveOutcome outcome;
    // A failed look-up is also delivered as a host entry, with its error code, unlike one that
    // could not start.
    outcome.kind = CResolveOutcome::kHostEntry;
    outcome.error = error;
    outcome.entry = std::move(ProbeOf(slot).entry);
    Finish(slot, outcome);
}

void CResolveProbes::Expired(std::size_t slot, EWait) {
    CResolveOutcome none;
    Finish(slot, none);
}

void CResolveProbes::Finish(std::size_t slot, CResolveOutcome& outcome) {
    outcome.address = ProbeOf(slot).target;
    OutcomeOf(slot) = std::move(outcome);
    // The IDs and the request go before Decide, so that a later duplicate reply finds no slot. The
    // caller's outcome has been moved from by now.
    Forget(slot);
    Decide(slot);
}

void CResolveProbes::Forget(std::size_t slot) {
    CResolveProbe& probe = ProbeOf(slot);
    for (std::uint16_t id : probe.ids) m_byId.erase(id);
    probe.ids.clear();
    // With no request open this erases key 0, which is never stored, and so does nothing.
    m_byRequest.erase(probe.request);
    probe.request = 0;
}

bool CResolveProbes::Deliver(CResolveOutcome& outcome) {
    if (outcome.kind == CResolveOutcome::kNone) return false;  // no row, no log line
    m_owner.OnResolveDecided(outcome);
    return true;
}

void CResolveProbes::ScheduleDone() {
    m_owner.OnResolvesDone();
}

std::uint32_t CResolveProbes::PromiseMs(EWait) const {
    return m_settings.timeoutMs;
}

// Every query goes to the one name server: its replies teach the wait of them all.
std::string CResolveProbes::LearnKey(std::size_t) const {
    return m_settings.server.Text();
}
