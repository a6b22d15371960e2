/*
 * Runs Ping, TraceRoute and the ping of an address range as a chain of events on the loop. One at
 * a time, SendEcho sends a request and starts the reply timer; the answer or the timer makes a
 * row, a reverse look-up may name it, and NextRequest goes on or ends the run. With many at once,
 * m_probes sends and collects, and hands its outcomes in order to the same row code. m_sequence
 * numbers the requests from 0, so m_sequence + 1 is the count sent. Failures that end a run go
 * through FailCall or FailText, which report and cancel.
 */
#include "icmp/icmp_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "addresses/ip_address.h"
#include "foundation/failure_codes.h"
#include "foundation/file_header.h"
#include "foundation/socket_error_text.h"
#include "icmp/icmp_message.h"
#include "platform/socket_errors.h"
#include "platform/tick.h"

using namespace platform;

namespace {

// The first snprintf call measures, the second writes; the one byte more is for the terminating
// zero, which lands on the string's own. Values go through C varargs, so text must be passed as a
// C string, not as a std::string.
std::string Format(const char* format, auto... values) {
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, values...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

const char* YesNo(bool on) {
    return on ? "Yes" : "No";
}

}  // namespace

// The identifier is the low 16 bits of the process id, for example 4464 for process 70000. Answers
// are matched against it, because the socket can also deliver answers to other processes.
CICMPSocket::CICMPSocket(CEventLoop& loop)
    : CEngineFrame(loop, "ICMP Window"),
      m_sockets(loop, *this),
      m_identifier(static_cast<std::uint16_t>(getpid())),
      m_probes(loop, *this) {}

// An IPv4 address typed shows in the status line in its dotted form and in the log as
// "host - host"; anything else as typed.
void CICMPSocket::SetHost(const CPingHost& host) {
    m_host = host;
    const bool dotted = host.Kind() == CPingHost::kAddress && !host.Address().IsIPv6();
    m_hostText = dotted ? host.Address().Text() : host.Text();
    m_displayText = dotted ? host.Text() + " - " + host.Text() : host.Text();
}

// A dotted first address shows as "first - last" even when alone; an IPv6 address alone
// shows once, as Ping shows it.
void CICMPSocket::SetRange(const std::string& first, const std::string& last) {
    m_walk.SetRange(first, last);
    CIPAddress firstAddress;
    const bool dotted = firstAddress.SetFromText(first);
    m_displayText = dotted || first != last ? first + " - " + last : first;
}

int CICMPSocket::SetAddressFile(const std::string& path) {
    if (!m_walk.SetFile(path)) return 1;
    m_displayText = path;
    return 0;
}

int CICMPSocket::SetHostsFile(const std::string& path) {
    return m_hostsFile.Create(path) ? 0 : 1;
}

// The parameter block is written at once, so host or range and the run's settings must be set
// before the log is opened.
void CICMPSocket::OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) {
    CEngineFrame::OpenLogFile(enabled, title, fileName);
    WriteLog(ParameterBlock());
}

void CICMPSocket::Reset() {
    // Stands for nothing sent: the first request raises it to 0, and the statistics then count
    // m_sequence + 1 = 1.
    m_sequence = -1;
    m_namedAddress.clear();
    m_namedText.clear();
    m_figures = {};
    if (m_statistics) m_statistics->SetText("");
    if (m_list) m_list->DeleteAllRows();
}

// Prepares the state that the first request needs, then leaves the rest to events. A range takes
// its first address here, since that decides the family of the first socket; a range without one
// ends the run at once.
void CICMPSocket::Go() {
    if (!BeginRun()) return;
    m_currentTtl = m_firstHop;
    // Ping mode stays one at a time whatever m_probesAtOnce says, because its requests are paced
    // by the delay.
    m_manyAtOnce = m_probesAtOnce > 1 && m_mode != kPingMode;
    if (m_mode == kPingRangeMode) {
        if (!m_walk.First(m_current)) return Cancel();
        m_hostText = m_current.Text();
    }
    if (!OpenFirstSocket()) return;
    PrepareTarget(failure_code::echo::kLookUpStart, failure_code::echo::kSelect);
}

// A name's family is known only after its look-up, which opens the socket of the address
// found (StartWithPeer); until then the run holds the socket it can have.
bool CICMPSocket::OpenFirstSocket() {
    const bool range = m_mode == kPingRangeMode;
    CEchoSocketFailure failure;
    const CEchoFamily& first = range ? EchoFamilyOf(m_current) : m_host.Family();
    if (m_sockets.Open(first, failure_code::echo::kSelect, failure) != INVALID_SOCKET) return true;
    const bool name = !range && m_host.Kind() == CPingHost::kName;
    CEchoSocketFailure ignored;
    // Just a name gets this second try, since it may still turn out to have an IPv6 address. If it
    // fails too, the error of the first try is the one reported.
    if (name && m_sockets.Open(kEchoIPv6, failure_code::echo::kSelect, ignored) != INVALID_SOCKET) {
        return true;
    }
    FailCall(failure.failure, failure.call, failure.error);
    return false;
}

bool CICMPSocket::OpenSocket(const CEchoFamily& family, int selectFailure) {
    CEchoSocketFailure failure;
    if (m_sockets.Open(family, selectFailure, failure) != INVALID_SOCKET) return true;
    FailCall(failure.failure, failure.call, failure.error);
    return false;
}

// Ends a run from any state. The probes stop before the sockets close, because they were given a
// pointer to these sockets. Callers must return right after it: the walk, the files and the
// look-up row are gone then.
void CICMPSocket::Cancel() {
    m_probes.Stop();
    m_sockets.CloseAll();
    m_lookUpRow = 0;
    m_singleLookUp = false;
    m_walk.Close();
    m_hostsFile.Close();
    EndRun();
}

void CICMPSocket::CloseLog() {
    WriteLog("\r\nStatistics: " + m_figures.Text(m_sequence + 1) + " ms\r\n");
}

// An address goes straight to StartWithPeer, a name first through a look-up that ends in
// OnGetHostByName. The caller passes the failure codes, because the first target and the later
// ones of a range report different ones.
void CICMPSocket::PrepareTarget(int lookUpFailure, int selectFailure) {
    if (m_mode == kPingRangeMode) return StartWithPeer(m_current, selectFailure);
    if (m_host.Kind() != CPingHost::kName) return StartWithPeer(m_host.Address(), selectFailure);
    ShowStatus("Resolving " + m_hostText);
    if (!StartGetAddrInfo(m_hostText)) {
        FailCall(lookUpFailure, "WSAAsyncGetHostByName", WSAGetLastError());
    }
}

void CICMPSocket::OnGetHostByName(int error) {
    // A look-up can succeed without an address; it is turned into an error here, as front() below
    // needs at least one entry.
    if (error == 0 && m_hostEntry.all.empty()) error = WSANO_DATA;
    if (error != 0) {
        FailCall(failure_code::echo::kLookUp, "WSAAsyncGetHostByName", error);
        return;
    }
    StartWithPeer(m_hostEntry.all.front(), failure_code::echo::kSelectAfterLookUp);
}

// Both ways to a target meet here. m_family is kept as a pointer because ProcessReply compares
// families by identity. The family's socket must be open before SendEcho or the probes ask for it.
void CICMPSocket::StartWithPeer(const CSocketAddress& address, int selectFailure) {
    m_family = &EchoFamilyOf(address);
    if (!OpenSocket(*m_family, selectFailure)) return;
    m_peer = address;
    m_peer.SetPort(0);
    if (m_manyAtOnce) {
        StartProbes();
    } else {
        SendEcho();
    }
}

void CICMPSocket::SendEcho() {
    if (!IsRunning()) return;
    const CEchoFamily& family = *m_family;
    const SOCKET socket = m_sockets.Of(family);
    // Set again before each request of a trace, since the hop limit belongs to the socket and
    // m_currentTtl grows from hop to hop.
    if (m_mode == kTraceRouteMode &&
        !family.SetOption(Sockets(), socket, family.hopLimitOption, m_currentTtl)) {
        FailCall(failure_code::echo::kSetHopLimit, family.hopLimitCall, WSAGetLastError());
        return;
    }
    if (m_dontFragment &&
        !family.SetOption(Sockets(), socket, family.dontFragmentOption, family.dontFragmentValue)) {
        FailCall(failure_code::echo::kSetDontFragment, family.dontFragmentCall, WSAGetLastError());
        return;
    }
    // Raised before the request is built, so that the number in the request is the one
    // ProcessReply expects. Both use the low 16 bits, so request 65536 goes out as 0 and still
    // matches.
    ++m_sequence;
    std::array<std::uint8_t, kIcmpBufferSize> request;
    // Two clocks are read: the tick goes into the request and gives whole milliseconds, the wall
    // clock is set against the arrival stamp for the finer time.
    m_sendTime = GetTickCount();
    m_sendNs = WallClockNs();
    const std::size_t length = family.build(
        request, m_identifier, static_cast<std::uint16_t>(m_sequence), m_sendTime, m_packetSize);
    auto send = [&] {
        return Sockets().SendTo(socket, request.data(), length, 0, m_peer.Get(), m_peer.Length());
    };
    // The datagram socket reports an error that an earlier request met (a router's
    // unreachable) on the next send, which then fails without sending: it is sent once more.
    int sent = send();
    if (sent == SOCKET_ERROR && WSAGetLastError() != WSAEMSGSIZE) sent = send();
    // Larger than the path takes without fragments (after a "Fragmentation needed"): the
    // request is lost, as a peer ping counts it, when its reply timer fires at once.
    m_tooLong = sent == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE;
    // In a range an address that cannot be sent to costs its own row, not the run. In the other
    // modes, a send that fails or is cut short ends the run below.
    if (!m_tooLong && sent == SOCKET_ERROR && m_mode == kPingRangeMode) {
        return UnsentRow(m_peer, "sendto", WSAGetLastError());
    }
    if (!m_tooLong && (sent == SOCKET_ERROR || static_cast<std::size_t>(sent) != length)) {
        FailCall(failure_code::echo::kSendTo, "sendto", WSAGetLastError());
        return;
    }
    if (!m_tooLong) {
        TraceBytes("ICMP Message out", {request.data(), length});
        ShowStatus("Sent ICMP message to " + m_hostText + ": Waiting for response");
    }
    // Seconds become milliseconds. The bound of 2147483 seconds keeps the product, 2147483000,
    // within 31 bits, and a negative timeout counts as 0.
    const UINT timeout =
        m_tooLong ? 0 : static_cast<UINT>(std::clamp(m_timeout, 0, 0x7FFFFFFF / 1000)) * 1000;
    if (!StartTimer(kReplyTimer, timeout)) {
        FailText(failure_code::echo::kReplyTimer,
                 "Cannot start a timeout timer for ICMP Echo Request");
    }
}

// Reads one datagram per notification. A read error ends the run, except when there was nothing to
// read. Answers go to ProcessReply in a one-at-a-time run and otherwise to the probes, which have
// more than one request to match them with.
void CICMPSocket::OnEchoSelect(const CEchoFamily& family, long event, int error) {
    if (!IsRunning()) return;
    if (error != 0) {
        FailCall(failure_code::echo::kNotification, "WSAAsyncSelect", error);
        return;
    }
    if (event != FD_READ) return;
    std::array<std::uint8_t, kIcmpBufferSize> datagram;
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const int received = Sockets().RecvFrom(m_sockets.Of(family), datagram.data(), datagram.size(),
                                            0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR) {
        // Nothing to read after all (the datagram socket dropped a local error).
        if (WSAGetLastError() == WSAEWOULDBLOCK) return;
        FailCall(failure_code::echo::kRecvFrom, "recvfrom", WSAGetLastError());
        return;
    }
    const std::span<const std::uint8_t> bytes(datagram.data(), static_cast<std::size_t>(received));
    const CSocketAddress sender =
        CSocketAddress::FromSockaddr(reinterpret_cast<const sockaddr*>(&from), fromLength);
    // The stamp is asked for by socket and not by datagram, so it has to be fetched before
    // anything else is read from this socket.
    const std::int64_t arrivedNs = Sockets().ReceivedAt(m_sockets.Of(family));
    if (!m_manyAtOnce) return ProcessReply(family, bytes, sender, arrivedNs);
    TraceBytes("ICMP Message in", bytes);
    m_probes.OnDatagram(family, bytes, sender, arrivedNs);
}

// An answer on the other family's socket is late: no request of that family is out.
void CICMPSocket::ProcessReply(const CEchoFamily& family, std::span<const std::uint8_t> datagram,
                               const CSocketAddress& from, std::int64_t arrivedNs) {
    TraceBytes("ICMP Message in", datagram);
    if (&family != m_family) return;
    const std::optional<CEchoAnswer> answer = m_family->read(datagram, from);
    // A datagram that is not the answer to the current request is dropped while the reply timer
    // keeps running, so foreign ICMP traffic neither ends the wait nor makes it longer.
    if (!answer ||
        !m_family->match(datagram, m_identifier, static_cast<std::uint16_t>(m_sequence))) {
        return;
    }
    // Must come before ShowAnswer: without a delay that call can send the next request and start
    // this same timer for it.
    StopTimer(kReplyTimer);
    const std::uint32_t roundTripMs = m_family->roundTrip(datagram, GetTickCount(), m_sendTime);
    ShowAnswer(*answer, m_peer, roundTripMs, PreciseRoundTripMs(m_sendNs, arrivedNs, roundTripMs));
}

// Makes the row of an answer and goes on in one of two ways: with a look-up started it returns,
// and OnGetHostByAddr finishes the row; otherwise it finishes the row itself and asks for the next
// request.
void CICMPSocket::ShowAnswer(const CEchoAnswer& answer, const CSocketAddress& target,
                             std::uint32_t roundTripMs, double preciseMs) {
    if (m_mode == kPingRangeMode && !answer.echoReply) {
        // In a range anything but an echo reply counts as no answer and gets no row. Taking the
        // number back keeps the rows without gaps and leaves the address out of the count sent.
        --m_sequence;
        NextRequest();
        return;
    }
    // An echo reply from another address than the target's is not the target's answer (a box
    // on the path that answers every request): shown as such and never counted as one. The
    // range lists the target it asked, with the sender after it, and names neither.
    const bool foreign = answer.echoReply && (answer.source.IPv4() != target.IPv4() ||
                                              answer.source.IPv6Bytes() != target.IPv6Bytes());
    const bool range = m_mode == kPingRangeMode;
    const int row = InsertRow();
    m_addressText = (foreign && range ? target : answer.source).Text();
    m_messageText = answer.text;
    if (foreign) {
        m_messageText += range ? " [<- " + answer.source.Text() + "]" : " (DIFFERENT ADDRESS!)";
    }
    m_lastTtl = answer.ttl;
    m_lastTime = static_cast<int>(roundTripMs);
    SetCell(row, kEchoAddress, m_addressText);
    SetCell(row, kEchoMsgType, m_messageText);
    SetCell(row, kEchoTtl, std::to_string(m_lastTtl));
    SetCell(row, kEchoTime, std::to_string(m_lastTime));
    if (m_list) m_list->SetCellValue(row, kEchoTime, preciseMs);
    // A foreign answer is not added, but its request still counts as sent, so the statistics show
    // it as lost.
    if (!foreign) m_figures.Add(m_lastTime);
    ShowStatistics();
    // The target has answered, so the trace is over. Raising the hop to the last one makes
    // NextRequest stop: a target met at hop 5 of 15 sets 15, and 15 >= 15 ends the run.
    if (m_mode == kTraceRouteMode && answer.echoReply && !foreign) m_currentTtl = m_lastHop;
    // A ping gets its answers mostly from one address, so the last name found is used again
    // instead of one look-up per answer. A failed look-up is kept too, as "Unavailable".
    if (m_resolveAddresses && m_mode == kPingMode && m_addressText == m_namedAddress) {
        m_hostNameText = m_namedText;
        SetCell(row, kEchoHostName, m_hostNameText);
    } else if (m_resolveAddresses && !(foreign && range)) {
        ShowStatus("Resolving " + m_addressText);
        // When the look-up has started, the row stays open and the next request waits for
        // OnGetHostByAddr.
        if (StartGetHostByAddr(answer.source)) return;
        m_hostNameText = "Unavailable";
        SetCell(row, kEchoHostName, m_hostNameText);
    }
    FinishRow();
    NextRequest();
}

// Serves two callers: a look-up asked for on a single row, which ends here, and the one of a
// running row, which goes on to the next request.
void CICMPSocket::OnGetHostByAddr(int error) {
    const std::string name = error == 0 ? m_hostEntry.name : "Unavailable";
    if (m_singleLookUp) {
        // Written before Cancel, which sets m_lookUpRow back to 0.
        SetCell(m_lookUpRow, kEchoHostName, name);
        Cancel();
        return;
    }
    m_hostNameText = name;
    m_namedAddress = m_addressText;
    m_namedText = name;
    SetCell(m_currentRow, kEchoHostName, m_hostNameText);
    // Just names really found go into the hosts file, not the "Unavailable" shown in the row.
    if (error == 0 && m_hostsFile.IsOpen()) m_hostsFile.AddHost(m_addressText, m_hostNameText);
    FinishRow();
    NextRequest();
}

void CICMPSocket::OnTimer(UINT id) {
    if (id == kReplyTimer) {
        OnReplyTimeout();
    } else if (id == kPauseTimer) {
        // A range moves to another address after its pause.
        if (m_mode == kPingRangeMode) {
            // The new address can belong to the other family, so it goes through PrepareTarget,
            // which chooses family, socket and peer again.
            PrepareTarget(failure_code::echo::kNextLookUpStart, failure_code::echo::kNextSelect);
        } else {
            SendEcho();
        }
    }
}

void CICMPSocket::OnReplyTimeout() {
    LostRequest(m_tooLong ? "Message too long" : "No response");
}

// No time is added to the figures, so the request shows up as loss. The reason takes the place of
// the host name, and the empty address makes FinishRow write the short log line. In a range the
// number is taken back and no row appears, since most addresses may well be silent.
void CICMPSocket::LostRequest(std::string_view why) {
    if (m_mode == kPingRangeMode) {
        --m_sequence;
        NextRequest();
        return;
    }
    const int row = InsertRow();
    m_addressText.clear();
    m_hostNameText = why;
    m_messageText.clear();
    SetCell(row, kEchoAddress, m_addressText);
    SetCell(row, kEchoHostName, m_hostNameText);
    SetCell(row, kEchoMsgType, m_messageText);
    m_lastTtl = m_lastTime = 0;
    ShowStatistics();
    FinishRow();
    NextRequest();
}

// An address of the range that this host cannot send to (no route to it, a broadcast
// address): its row says why, and the walk goes on. It is no answer and no lost request.
void CICMPSocket::UnsentRow(const CSocketAddress& address, const char* call, int error) {
    const int row = InsertRow();
    const std::string text = FormatSocketErrorLine(call, error);
    SetCell(row, kEchoAddress, address.Text());
    SetCell(row, kEchoMsgType, text);
    WriteLog(Format("#%d (%s): %s\r\n", m_sequence + 1, address.Text().c_str(), text.c_str()));
    if (m_list) m_list->RowComplete(m_currentRow);
    if (m_manyAtOnce) return NextRequest();
    // The next address from the loop, after the pause: a range without a route must not nest
    // one call an address.
    if (!NextAddress()) return Cancel();
    // Started even for a delay of 0, so that the next send comes from the loop and not from inside
    // this call.
    if (!StartTimer(kPauseTimer, static_cast<UINT>(std::max(m_delay, 0)))) {
        FailText(failure_code::echo::kDelayTimer, "Cannot start a delay timer for ICMP");
    }
}

// The one place that decides whether a run goes on. A row may have ended in Cancel, hence the
// first check.
void CICMPSocket::NextRequest() {
    if (!IsRunning()) return;
    if (m_manyAtOnce) {
        // The trace ends at the target's echo reply or the last hop; the range at its end.
        if (m_mode == kTraceRouteMode && m_currentTtl >= m_lastHop) return Cancel();
        return m_probes.Continue();
    }
    // Numbers start at 0: with 3 packets, request 2 is the last, as 2 + 1 >= 3.
    if (m_mode == kPingMode && m_sequence + 1 >= m_packetCount) {
        Cancel();
        return;
    }
    if (m_mode == kTraceRouteMode) {
        // Checked after a hop was asked, so a first hop above the last one is still tried once.
        if (m_currentTtl >= m_lastHop) {
            Cancel();
            return;
        }
        ++m_currentTtl;
    }
    if (m_mode == kPingRangeMode && !NextAddress()) {
        Cancel();
        return;
    }
    // With a delay the next step comes from OnTimer; without one it is taken right here, by the
    // same choice between a new target and the same peer.
    if (m_delay > 0) {
        ShowStatus(Format("Waiting for %d ms", m_delay));
        if (!StartTimer(kPauseTimer, static_cast<UINT>(m_delay))) {
            FailText(failure_code::echo::kDelayTimer, "Cannot start a delay timer for ICMP");
        }
        return;
    }
    if (m_mode == kPingRangeMode) {
        PrepareTarget(failure_code::echo::kNextLookUpStart, failure_code::echo::kNextSelect);
    } else {
        SendEcho();
    }
}

// Moves the address and the text for the status line together; at the end of the range the text
// stays that of the last address.
bool CICMPSocket::NextAddress() {
    if (!m_walk.Next(m_current)) return false;
    m_hostText = m_current.Text();
    return true;
}

// Names the address of an existing row outside a run. It borrows the run state, so BeginRun can
// refuse it, and m_singleLookUp tells OnGetHostByAddr to fill that row and stop.
void CICMPSocket::ReverseLookUp(int row, const std::string& addressText) {
    const std::optional<CSocketAddress> address =
        addressText.empty() ? std::nullopt : EchoAddressFromText(addressText);
    if (!address) {
        Cancel();
        return;
    }
    const int lastError = m_lastError;  // a look-up is no run: the last run's code stays
    if (!BeginRun()) return;
    m_lastError = lastError;
    m_singleLookUp = true;
    m_lookUpRow = row;
    ShowStatus("Resolving " + addressText);
    if (!StartGetHostByAddr(*address)) {
        FailCall(failure_code::echo::kReverseLookUpStart, "WSAAsyncGetHostByAddr",
                 WSAGetLastError());
    }
}

// Closes the row in the log and the list, then empties the texts so that nothing of this row shows
// up in the next. The log reads these members, so they must be filled before the call.
void CICMPSocket::FinishRow() {
    if (LogOpen()) {
        if (!m_addressText.empty()) {
            WriteLog(Format("#%d %s (%s): %s, ttl=%d, %d ms\r\n", m_sequence + 1,
                            m_hostNameText.c_str(), m_addressText.c_str(), m_messageText.c_str(),
                            m_lastTtl, m_lastTime));
        } else {
            WriteLog(Format("#%d %s\r\n", m_sequence + 1, m_hostNameText.c_str()));
        }
    }
    if (m_list) m_list->RowComplete(m_currentRow);
    m_addressText.clear();
    m_hostNameText.clear();
    m_messageText.clear();
    m_lastTtl = m_lastTime = 0;
}

int CICMPSocket::InsertRow() {
    // The list gives back the row it really used, which later cells must go to. Without a list the
    // sequence number stands in for it.
    m_currentRow =
        m_list ? m_list->InsertRow(m_sequence, std::to_string(m_sequence + 1)) : m_sequence;
    return m_currentRow;
}

void CICMPSocket::SetCell(int row, EEchoColumn column, std::string_view text) {
    if (m_list) m_list->SetCell(row, column, text);
}

void CICMPSocket::ShowStatistics() {
    if (m_statistics) m_statistics->SetText(m_figures.Text(m_sequence + 1));
}

// Serves both the log and the report, so the two start with the same lines. The delay is listed
// for a ping and the hops for a trace.
std::string CICMPSocket::ParameterBlock() const {
    std::string block =
        (m_mode == kPingRangeMode ? "Address Range: " : "Address: ") + m_displayText + "\r\n";
    block += Format("Number of Packets: %d\r\n", m_packetCount);
    block += Format("Packet size: %d\r\n", m_packetSize);
    if (m_mode == kTraceRouteMode) {
        block += Format("Trace Hop %d through %d\r\n", m_firstHop, m_lastHop);
    }
    block += Format("Timeout: %d\r\n", m_timeout);
    if (m_mode == kPingMode) block += Format("Delay: %d\r\n", m_delay);
    block += Format("Resolve Addresses: %s\r\n", YesNo(m_resolveAddresses));
    block += Format("Don't Fragment: %s\r\n", YesNo(m_dontFragment));
    return block + "\r\n";
}

std::string CICMPSocket::GetReportText() const {
    const char* title = m_mode == kTraceRouteMode  ? "TraceRoute"
                        : m_mode == kPingRangeMode ? "NetScanner - Ping Range"
                                                   : "Ping";
    std::string text = MakeReportHeader(title) + ParameterBlock();
    // The rows are read back from the list's cells, so the report shows what the list holds;
    // without a list it has no rows.
    for (int row = 0; m_list && row < m_list->RowCount(); ++row) {
        auto cell = [&](EEchoColumn column) { return m_list->GetCell(row, column); };
        // An address without a TTL marks the row of UnsentRow, which fills neither TTL nor time,
        // so those parts are left out.
        if (!cell(kEchoAddress).empty() && cell(kEchoTtl).empty()) {  // an address not sent to
            text += "#" + cell(kEchoNumber) + " (" + cell(kEchoAddress) +
                    "): " + cell(kEchoMsgType) + "\r\n";
            continue;
        }
        text += "#" + cell(kEchoNumber) + " " + cell(kEchoHostName) + " (" + cell(kEchoAddress) +
                "): " + cell(kEchoMsgType) + ", ttl=" + cell(kEchoTtl) + ", " + cell(kEchoTime) +
                " ms\r\n";
    }
    return text + "\r\nStatistics: " + m_figures.Text(m_sequence + 1) + " ms\r\n";
}

// The probes ask NextEchoTarget for their targets. The first one is already there, in m_current or
// m_firstHop, and m_firstTarget keeps it from being skipped. The timeout has the same bound as in
// SendEcho.
void CICMPSocket::StartProbes() {
    m_firstTarget = true;
    m_nextTtl = m_firstHop;
    const UINT timeout = static_cast<UINT>(std::clamp(m_timeout, 0, 0x7FFFFFFF / 1000)) * 1000;
    m_probes.Start({m_probesAtOnce, m_probeRate, timeout, m_packetSize, m_dontFragment,
                    m_identifier, &m_sockets});
}

// The targets in the order of the one-at-a-time run: the range's addresses from the first,
// or the hops from the first to the last (the first alone when it is above the last).
bool CICMPSocket::NextEchoTarget(CEchoTarget& target) {
    if (!m_firstTarget) {
        if (m_mode == kTraceRouteMode) {
            if (m_nextTtl >= m_lastHop) return false;
            ++m_nextTtl;
        } else if (!NextAddress()) {
            return false;
        }
    }
    m_firstTarget = false;
    target.address = m_mode == kTraceRouteMode ? m_peer : m_current;
    target.ttl = m_mode == kTraceRouteMode ? m_nextTtl : 0;
    return true;
}

// The next request in order, as the one-at-a-time run would have met it.
void CICMPSocket::OnEchoDecided(CEchoOutcome& outcome) {
    // SendEcho is not used in this mode, so the number is raised here, when the outcome is known.
    // The numbering thus follows the order of the targets, not that of the arrivals.
    ++m_sequence;
    // The hop comes from the outcome, as m_nextTtl may be further on. ShowAnswer and NextRequest
    // use m_currentTtl to decide whether the trace is over.
    if (m_mode == kTraceRouteMode) m_currentTtl = outcome.target.ttl;
    if (outcome.kind == CEchoOutcome::kFailed) {
        return FailCall(outcome.failure, outcome.call.c_str(), outcome.error);
    }
    if (outcome.kind == CEchoOutcome::kUnsent) {
        if (m_mode == kPingRangeMode) {
            return UnsentRow(outcome.target.address, outcome.call.c_str(), outcome.error);
        }
        return FailCall(failure_code::echo::kSendTo, outcome.call.c_str(), outcome.error);
    }
    // Set for each outcome, since OnReplyTimeout chooses its text by it.
    m_tooLong = outcome.kind == CEchoOutcome::kTooLong;
    if (outcome.kind != CEchoOutcome::kAnswered) return OnReplyTimeout();
    const CEchoFamily& family = EchoFamilyOf(outcome.target.address);
    // The target is taken from the outcome for the same reason as the hop. The times were measured
    // earlier and are passed on, because the row may be made long after the answer came.
    ShowAnswer(family.read(outcome.datagram, outcome.from).value_or(CEchoAnswer{}),
               outcome.target.address, outcome.roundTripMs, outcome.preciseMs);
}

void CICMPSocket::OnEchoesDone() {
    Cancel();
}

void CICMPSocket::OnEchoSent(std::span<const std::uint8_t> request) {
    TraceBytes("ICMP Message out", request);
    ShowStatus("Sent ICMP message to " + m_hostText + ": Waiting for response");
}

// The error number is an argument, read by the caller before the report and the clean-up can
// change it. The run is over on return, so callers must leave without touching its state.
void CICMPSocket::FailCall(int failure, const char* call, int error) {
    ReportError(failure, FormatSocketError(call, error));
    Cancel();
}

void CICMPSocket::FailText(int failure, const char* text) {
    ReportError(failure, text);
    Cancel();
}
