/*
 * Repeats a ping or a trace at a fixed rate and reports each finished round to the list, the log,
 * the statistics and a monitor output. Go() leads, after a name look-up if needed, to SendRound(),
 * which queues a round in m_rounds and files its probes in m_bySequence. Answers and timeouts
 * decide the probes, and FinishRounds() takes decided rounds off the front in order. Failures and
 * the round limit both end in Cancel(), which empties these containers, so code that may have
 * reached it must check IsRunning() or return before touching a round.
 */
#include "icmp/path_monitor.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "foundation/failure_codes.h"
#include "foundation/file_header.h"
#include "foundation/format_text.h"
#include "foundation/socket_error_text.h"
#include "foundation/utc_time_text.h"
#include "icmp/icmp_message.h"
#include "platform/receive_stamp.h"
#include "platform/socket_errors.h"
#include "platform/tick.h"

using namespace platform;

namespace {

const char* YesNo(bool on) {
    return on ? "Yes" : "No";
}

}  // namespace

// Beside the echo engines of the same process (keep-alive pings while a kept run goes on),
// the identifier differs from theirs in its top bit, so their answers are never taken here.
CPathMonitor::CPathMonitor(CEventLoop& loop)
    : CEngineFrame(loop, "ICMP Window"),
      m_identifier(static_cast<std::uint16_t>(getpid() ^ 0x8000)),
      m_sockets(loop, *this) {}

// The parameter block is made from the current settings, so these have to be in place before the
// log is opened.
void CPathMonitor::OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) {
    CEngineFrame::OpenLogFile(enabled, title, fileName);
    WriteLog(ParameterBlock());
}

// Clears results and names but not m_nextSequence, so late answers to an earlier run don't carry
// the numbers of the next run's first requests.
void CPathMonitor::Reset() {
    m_path = {};
    m_times = {};
    m_shownRows = 0;
    m_sent = m_finished = 0;
    m_answers = 0;
    m_names.clear();
    m_toLookUp.clear();
    m_lookingUp.clear();
    if (m_statistics) m_statistics->SetText("");
    if (m_list) m_list->DeleteAllRows();
}

void CPathMonitor::Go() {
    if (!BeginRun()) return;
    // The farthest hop worth probing. It starts at the end of the range, and OnAnswer() lowers it
    // once the target replies.
    m_topHop = m_mode == kKeepTracing ? std::max(m_firstHop, m_lastHop) : 0;
    if (m_output) {
        m_output->OnMonitorStart(m_mode == kKeepTracing ? IMonitorOutput::kTrace
                                                        : IMonitorOutput::kPing);
    }
    if (m_host.Kind() != CPingHost::kName) return StartWithPeer(m_host.Address());
    ShowStatus("Resolving " + m_host.Text());
    // The look-up only starts here; the run goes on in OnGetHostByName().
    if (!StartGetAddrInfo(m_host.Text())) {
        FailCall(failure_code::echo::kLookUpStart, "WSAAsyncGetHostByName", WSAGetLastError());
    }
}

void CPathMonitor::OnGetHostByName(int error) {
    // A look-up can succeed without an address. Turning that into an error keeps front() from
    // being called on an empty list.
    if (error == 0 && m_hostEntry.all.empty()) error = WSANO_DATA;
    if (error != 0) return FailCall(failure_code::echo::kLookUp, "WSAAsyncGetHostByName", error);
    StartWithPeer(m_hostEntry.all.front());
}

void CPathMonitor::StartWithPeer(const CSocketAddress& address) {
    m_family = &EchoFamilyOf(address);
    CEchoSocketFailure failure;
    const SOCKET socket =
        m_sockets.Open(*m_family, failure_code::echo::kSelectAfterLookUp, failure);
    if (socket == INVALID_SOCKET) return FailCall(failure.failure, failure.call, failure.error);
    m_peer = address;
    // ICMP has no ports, so whatever port the address carried is dropped.
    m_peer.SetPort(0);
    SendRound();
}

// Also the normal end of a run with a round limit. Rounds still open are dropped without being
// shown or counted.
void CPathMonitor::Cancel() {
    m_sockets.CloseAll();
    m_rounds.clear();
    m_bySequence.clear();
    // A trace updates its rows every round, so they are complete only now. This has to come before
    // EndRun(), while the run still counts as running.
    if (m_list && m_mode == kKeepTracing && IsRunning()) {
        for (int row = 0; row < m_shownRows; ++row) m_list->RowComplete(row);
    }
    EndRun();
}

void CPathMonitor::SendRound() {
    // m_sent counts rounds, not probes; a limit of 0 means no end.
    if (!IsRunning() || (m_roundLimit > 0 && m_sent >= m_roundLimit)) return;
    // Rounds join at the back with consecutive numbers and leave only from the front. OnAnswer()
    // relies on this to turn a round number into an index.
    CRound& round = m_rounds.emplace_back();
    round.number = ++m_sent;
    const std::int64_t now = RealTimeNs();
    if (round.number == 1) m_firstRound = std::chrono::steady_clock::now();
    round.startMs = now / 1'000'000;
    round.deadlineNs = now + std::int64_t{std::clamp(m_timeout, 1, 999)} * 1'000'000'000;
    if (m_mode == kKeepTracing) {
        // Sends at least one probe, even if the last hop is below the first. For hops 1 to 30 with
        // the target found at hop 8, later rounds send hops 1 to 8.
        for (int hop = m_firstHop; hop <= std::max(m_firstHop, std::min(m_topHop, m_lastHop));
             ++hop) {
            round.probes.emplace_back().result.hop = hop;
        }
    } else {
        round.probes.emplace_back();
    }
    // Has to be set before sending, since SendProbe() may decide a probe at once and count this
    // down.
    round.undecided = static_cast<int>(round.probes.size());
    const int number = round.number;
    for (std::size_t i = 0; i < round.probes.size(); ++i) {
        if (!SendProbe(round, round.probes[i])) return;
        // Filed after the send because SendProbe() assigns the sequence number. A probe already
        // decided as too large gets no entry, as no answer will come for it.
        if (!round.probes[i].decided) m_bySequence[round.probes[i].sequence] = {number, i};
    }
    ShowStatus("Sent ICMP message to " + m_host.Text() + ": Waiting for response");
    ArmTimeout();
    // ArmTimeout() cancels the run if its timer can't start.
    if (!IsRunning()) return;
    if (m_roundLimit == 0 || m_sent < m_roundLimit) {
        // Round n goes out n - 1 delays after the first (on the monotonic clock), so the rate
        // does not drift by the time each round takes to send or its timer to fire.
        const auto next = m_firstRound + std::chrono::milliseconds(std::int64_t{m_sent} * m_delay);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        // With a delay of 1000 ms, round 4 is due 3000 ms after the first; if 2040 ms have passed,
        // the wait is 960 ms. A round that is already due goes out after 1 ms, so a backlog is
        // caught up round by round.
        const std::int64_t waitMs = std::max<std::int64_t>(wait.count(), 1);
        if (!StartTimer(kRoundTimer, static_cast<UINT>(waitMs))) {
            ReportError(failure_code::echo::kDelayTimer, "Cannot start a delay timer for ICMP");
            return Cancel();
        }
    }
    // A round whose probes were all too large has neither an answer nor a timeout ahead, so it is
    // finished here.
    FinishRounds();
}

// False when the run ended with a failure. A request larger than the path takes is lost at once.
bool CPathMonitor::SendProbe(CRound& round, CProbe& probe) {
    const SOCKET socket = m_sockets.Of(*m_family);
    // All hops share one socket, so the hop limit must be set again before each probe.
    if (m_mode == kKeepTracing &&
        !m_family->SetOption(Sockets(), socket, m_family->hopLimitOption, probe.result.hop)) {
        FailCall(failure_code::echo::kSetHopLimit, m_family->hopLimitCall, WSAGetLastError());
        return false;
    }
    if (m_dontFragment && !m_family->SetOption(Sockets(), socket, m_family->dontFragmentOption,
                                               m_family->dontFragmentValue)) {
        FailCall(failure_code::echo::kSetDontFragment, m_family->dontFragmentCall,
                 WSAGetLastError());
        return false;
    }
    probe.sequence = m_nextSequence++;
    m_bySequence.erase(probe.sequence);  // a request of 65536 before: lost by now
    std::array<std::uint8_t, kIcmpBufferSize> request;
    const std::size_t length =
        m_family->build(request, m_identifier, probe.sequence, GetTickCount(), m_packetSize);
    auto send = [&] {
        return Sockets().SendTo(socket, request.data(), length, 0, m_peer.Get(), m_peer.Length());
    };
    // Taken before the send, so that the time spent sending is part of the round trip.
    probe.sentNs = RealTimeNs();
    // The datagram socket tells an error an earlier request met on the next send, which then
    // sends nothing: once more.
    int sent = send();
    // Sending again can't help a request that is too large, so that error is left for the next
    // check.
    if (sent == SOCKET_ERROR && WSAGetLastError() != WSAEMSGSIZE) sent = send();
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE) {
        Decide(round, probe);
        return true;
    }
    if (sent == SOCKET_ERROR || static_cast<std::size_t>(sent) != length) {
        FailCall(failure_code::echo::kSendTo, "sendto", WSAGetLastError());
        return false;
    }
    TraceBytes("ICMP Message out", {request.data(), length});
    return true;
}

void CPathMonitor::OnEchoSelect(const CEchoFamily& family, long event, int error) {
    if (!IsRunning()) return;
    if (error != 0) return FailCall(failure_code::echo::kNotification, "WSAAsyncSelect", error);
    if (event != FD_READ) return;
    std::array<std::uint8_t, kIcmpBufferSize> datagram;
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const SOCKET socket = m_sockets.Of(family);
    const int received = Sockets().RecvFrom(socket, datagram.data(), datagram.size(), 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR) {
        // Nothing was waiting to be read, which is no failure of the run.
        if (WSAGetLastError() == WSAEWOULDBLOCK) return;
        return FailCall(failure_code::echo::kRecvFrom, "recvfrom", WSAGetLastError());
    }
    const std::int64_t stampNs = Sockets().ReceivedAt(socket);
    // A stamp of 0 means none was taken; the current time then stands in, which includes the delay
    // until this code ran.
    const std::int64_t receivedNs = stampNs != 0 ? stampNs : RealTimeNs();
    const std::span<const std::uint8_t> bytes(datagram.data(), static_cast<std::size_t>(received));
    TraceBytes("ICMP Message in", bytes);
    // A datagram on the other family's socket is still read and traced, but can't answer this
    // run's probes.
    if (&family != m_family) return;
    OnAnswer(bytes,
             CSocketAddress::FromSockaddr(reinterpret_cast<const sockaddr*>(&from), fromLength),
             receivedNs);
}

void CPathMonitor::OnAnswer(std::span<const std::uint8_t> datagram, const CSocketAddress& from,
                            std::int64_t receivedNs) {
    for (std::uint16_t sequence : EchoSequencesOf(datagram, *m_family)) {
        // Answered and expired probes have left the map, so duplicates and late answers find
        // nothing here.
        const auto found = m_bySequence.find(sequence);
        if (found == m_bySequence.end() || m_rounds.empty() ||
            !m_family->match(datagram, m_identifier, sequence)) {
            continue;
        }
        const auto answer = m_family->read(datagram, from);
        if (!answer) return;
        // If the front round is number 4, round 6 is at index 2. The round is still queued,
        // because a probe's entry is erased when it is decided and only fully decided rounds
        // leave.
        CRound& round =
            m_rounds[static_cast<std::size_t>(found->second.first - m_rounds.front().number)];
        CProbe& probe = round.probes[found->second.second];
        // Erased only after both parts of the entry have been read, as this ends the iterator.
        m_bySequence.erase(found);
        // Any matched answer counts, also one from a router on the way; only an echo reply marks
        // the target.
        probe.result.answered = true;
        probe.result.fromTarget = answer->echoReply;
        probe.result.address = answer->source.Text();
        // Both times come from a clock that can be set back between them, hence the floor of 0.
        // The division turns nanoseconds into milliseconds: 12500000 becomes 12.5.
        probe.result.roundTripMs =
            static_cast<double>(std::max<std::int64_t>(receivedNs - probe.sentNs, 0)) / 1e6;
        probe.ttl = answer->ttl;
        probe.messageText = answer->text;
        if (m_mode == kKeepTracing && answer->echoReply) {
            m_topHop = std::min(m_topHop, probe.result.hop);
        }
        // Queues an address once: not if its name is known, waiting or being looked up.
        if (m_resolveAddresses && !KnownName(probe.result.address) &&
            std::find(m_toLookUp.begin(), m_toLookUp.end(), probe.result.address) ==
                m_toLookUp.end() &&
            probe.result.address != m_lookingUp) {
            m_toLookUp.push_back(probe.result.address);
        }
        Decide(round, probe);
        // Runs before FinishRounds() because a look-up that can't start yields a name at once,
        // which lets a waiting ping row finish now. After FinishRounds() the round may be gone.
        LookUpNext();
        FinishRounds();
        return;
    }
}

void CPathMonitor::Decide(CRound& round, CProbe& probe) {
    // Keeps undecided from being counted down twice for one probe.
    if (probe.decided) return;
    probe.decided = true;
    --round.undecided;
}

void CPathMonitor::OnTimer(UINT id) {
    if (id == kRoundTimer) {
        SendRound();
    } else if (id == kTimeoutTimer) {
        ExpireRounds();
    }
}

void CPathMonitor::ExpireRounds() {
    const std::int64_t now = RealTimeNs();
    for (CRound& round : m_rounds) {
        // Rounds are queued in sending order, so the first one not yet due ends the search.
        if (round.deadlineNs > now) break;
        for (CProbe& probe : round.probes) {
            if (probe.decided) continue;
            // Without its entry, an answer that comes after the deadline is ignored.
            m_bySequence.erase(probe.sequence);
            Decide(round, probe);
        }
    }
    FinishRounds();
    if (IsRunning()) ArmTimeout();
}

// One timer serves all rounds: it is set for the oldest one that still has an undecided probe.
void CPathMonitor::ArmTimeout() {
    StopTimer(kTimeoutTimer);
    const auto open = std::find_if(m_rounds.begin(), m_rounds.end(),
                                   [](const CRound& round) { return round.undecided > 0; });
    if (open == m_rounds.end()) return;
    // Rounds up, so 2.5 ms left gives 3. Firing at 2 ms would find the round not yet due.
    const std::int64_t waitMs = (open->deadlineNs - RealTimeNs()) / 1'000'000 + 1;
    if (!StartTimer(kTimeoutTimer, static_cast<UINT>(std::max<std::int64_t>(waitMs, 1)))) {
        ReportError(failure_code::echo::kReplyTimer,
                    "Cannot start a timeout timer for ICMP Echo Request");
        Cancel();
    }
}

// A ping's row waits for the name of its address when names are looked up.
void CPathMonitor::FinishRounds() {
    // Only the front round may leave. A later round that is decided first waits behind it, so
    // rounds are reported in ascending order.
    while (IsRunning() && !m_rounds.empty() && m_rounds.front().undecided == 0) {
        const CMonitorProbe& first = m_rounds.front().probes.front().result;
        if (m_mode == kKeepPinging && m_resolveAddresses && first.answered &&
            !KnownName(first.address)) {
            // OnGetHostByAddr() calls this method again once the name is there.
            return;
        }
        FinishRound(m_rounds.front());
        m_rounds.pop_front();
        // Compares finished rounds, not sent ones, so the run waits for the last answers.
        if (m_roundLimit > 0 && m_finished >= m_roundLimit) return Cancel();
    }
}

void CPathMonitor::FinishRound(CRound& round) {
    ++m_finished;
    CMonitorRound done{round.number, round.startMs, {}};
    for (CProbe& probe : round.probes) {
        // A trace doesn't wait for names: a round can go to the output without them, while the
        // table gets them later through SetHostName().
        if (const std::string* name = KnownName(probe.result.address)) {
            probe.result.hostName = *name;
        }
        done.probes.push_back(probe.result);
    }
    if (m_mode == kKeepTracing) {
        // Added before TargetHop() is asked, so that a target first seen in this round counts
        // already.
        m_path.Add(done);
        const int target = m_path.TargetHop();
        if (target > 0) {
            // The first round may probe hops 1 to 30 with the target at 8. Hops 9 to 30 are then
            // left out of the log, the answer count and the output.
            std::erase_if(done.probes, [target](const CMonitorProbe& p) { return p.hop > target; });
        }
        ShowTable();
        LogRound(done);
    } else {
        const CMonitorProbe& probe = done.probes.front();
        if (probe.answered) {
            m_times.AddAnswer(probe.roundTripMs);
        } else {
            m_times.AddLost();
        }
        // Takes the queued round, not the copy, because the TTL and the message text are kept only
        // there.
        ShowPingRow(round);
    }
    for (const CMonitorProbe& probe : done.probes) m_answers += probe.answered ? 1 : 0;
    if (m_statistics) m_statistics->SetText(StatisticsText());
    if (m_output) m_output->OnRound(done);
}

void CPathMonitor::ShowPingRow(const CRound& round) {
    const CProbe& probe = round.probes.front();
    const CMonitorProbe& result = probe.result;
    // Cuts to whole milliseconds, so 0.7 ms shows as 0; the statistics keep the fraction.
    const int time = static_cast<int>(result.roundTripMs);
    const std::string name = result.answered ? result.hostName : "No response";
    if (m_list) {
        const int row = m_list->InsertRow(m_shownRows, std::to_string(round.number));
        m_list->SetCell(row, kEchoAddress, result.address);
        m_list->SetCell(row, kEchoHostName, name);
        m_list->SetCell(row, kEchoMsgType, probe.messageText);
        if (result.answered) {
            m_list->SetCell(row, kEchoTtl, std::to_string(probe.ttl));
            m_list->SetCell(row, kEchoTime, std::to_string(time));
        }
        m_list->RowComplete(row);
    }
    ++m_shownRows;
    if (!LogOpen()) return;
    if (result.answered) {
        WriteLog(FormatText("#%d %s (%s): %s, ttl=%d, %d ms\r\n", round.number, name.c_str(),
                            result.address.c_str(), probe.messageText.c_str(), probe.ttl, time));
    } else {
        WriteLog(FormatText("#%d %s\r\n", round.number, name.c_str()));
    }
}

void CPathMonitor::ShowTable() {
    if (!m_list) return;
    const auto rows = m_path.TableRows();
    // Fewer rows once the target answers nearer than it first did: the table starts again.
    if (static_cast<int>(rows.size()) < m_shownRows) {
        m_list->DeleteAllRows();
        m_shownRows = 0;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // Rows already there are kept and only their cells are rewritten.
        if (row >= m_shownRows) {
            m_list->InsertRow(row, rows[i][0]);
            ++m_shownRows;
        }
        for (std::size_t column = 0; column < rows[i].size(); ++column) {
            m_list->SetCell(row, static_cast<int>(column), rows[i][column]);
        }
    }
}

void CPathMonitor::LogRound(const CMonitorRound& round) {
    if (!LogOpen()) return;
    std::string line =
        FormatText("Round %d at %s:", round.number, UtcTimeText(round.startMs).c_str());
    for (std::size_t i = 0; i < round.probes.size(); ++i) {
        const CMonitorProbe& probe = round.probes[i];
        line += i == 0 ? " " : ", ";
        line += probe.answered ? FormatText("%d %s %.1f ms", probe.hop, probe.address.c_str(),
                                            probe.roundTripMs)
                               : FormatText("%d *", probe.hop);
    }
    WriteLog(line + "\r\n");
}

void CPathMonitor::LookUpNext() {
    // One look-up runs at a time, and a filled m_lookingUp marks it. An address whose look-up
    // can't start is recorded as "Unavailable" and the loop tries the next.
    while (m_lookingUp.empty() && !m_toLookUp.empty()) {
        m_lookingUp = m_toLookUp.front();
        m_toLookUp.pop_front();
        const auto address = EchoAddressFromText(m_lookingUp);
        if (address && StartGetHostByAddr(*address)) return;
        m_names[m_lookingUp] = "Unavailable";
        m_lookingUp.clear();
    }
}

void CPathMonitor::OnGetHostByAddr(int error) {
    const std::string name = error == 0 ? m_hostEntry.name : "Unavailable";
    // A failure is stored as a name too, so the address isn't asked again and its ping row doesn't
    // wait forever.
    m_names[m_lookingUp] = name;
    if (m_mode == kKeepTracing) {
        m_path.SetHostName(m_lookingUp, name);
        if (m_shownRows > 0) ShowTable();
    }
    // Has to be empty before LookUpNext(), whose loop would otherwise not run.
    m_lookingUp.clear();
    LookUpNext();
    FinishRounds();
}

// Null means not looked up yet; "Unavailable" counts as known.
const std::string* CPathMonitor::KnownName(const std::string& address) const {
    const auto found = m_names.find(address);
    return found == m_names.end() ? nullptr : &found->second;
}

std::string CPathMonitor::StatisticsText() const {
    if (m_mode == kKeepTracing) {
        return FormatText("Rounds %d, hops %d", m_finished, static_cast<int>(m_path.Hops().size()));
    }
    const CRoundTripStatistics& t = m_times;
    // The loss is cut to a whole percent: 1 lost of 3 gives 33. The divisor is at least 1, so a
    // run without samples shows 0.
    return FormatText(
        "Out %lld, in %lld, loss %d%%, times (min/avg/max) %.1f/%.1f/%.1f, stddev %.1f, "
        "jitter %.1f, 95th percentile %.1f",
        static_cast<long long>(t.Sent()), static_cast<long long>(t.Received()),
        static_cast<int>((t.Sent() - t.Received()) * 100 / std::max<std::int64_t>(t.Sent(), 1)),
        t.Best(), t.Mean(), t.Worst(), t.StandardDeviation(), t.Jitter(), t.Percentile(95));
}

std::string CPathMonitor::ParameterBlock() const {
    const bool trace = m_mode == kKeepTracing;
    std::string block = "Address: " + m_host.Text() + "\r\n";
    block += trace ? "Keep Tracing: Yes\r\n" : "Keep Pinging: Yes\r\n";
    if (trace) block += FormatText("Rounds: %d\r\n", m_roundLimit);
    block += FormatText("Delay: %d\r\n", m_delay);
    block += FormatText("Packet size: %d\r\n", m_packetSize);
    if (trace) block += FormatText("Trace Hop %d through %d\r\n", m_firstHop, m_lastHop);
    block += FormatText("Timeout: %d\r\n", m_timeout);
    block += FormatText("Resolve Addresses: %s\r\n", YesNo(m_resolveAddresses));
    block += FormatText("Don't Fragment: %s\r\n", YesNo(m_dontFragment));
    return block + "\r\n";
}

std::string CPathMonitor::EndBlock() const {
    if (m_mode == kKeepTracing) {
        return "\r\n" + m_path.TableText() + FormatText("\r\nRounds: %d\r\n", m_finished);
    }
    return "\r\nStatistics: " + StatisticsText() + " ms\r\n";
}

void CPathMonitor::CloseLog() {
    WriteLog(EndBlock());
}

// Ping lines are read back from the list, so without a list the report has only the header, the
// parameters and the end block.
std::string CPathMonitor::GetReportText() const {
    const bool trace = m_mode == kKeepTracing;
    std::string text = MakeReportHeader(trace ? "TraceRoute" : "Ping") + ParameterBlock();
    for (int row = 0; !trace && m_list && row < m_list->RowCount(); ++row) {
        auto cell = [&](EEchoColumn column) { return m_list->GetCell(row, column); };
        text += "#" + cell(kEchoNumber) + " " + cell(kEchoHostName) + " (" + cell(kEchoAddress) +
                "): " + cell(kEchoMsgType) + ", ttl=" + cell(kEchoTtl) + ", " + cell(kEchoTime) +
                " ms\r\n";
    }
    return text + EndBlock();
}

// The caller passes the error code in, as later calls could change it. Callers return at once,
// because Cancel() has dropped the rounds.
void CPathMonitor::FailCall(int failure, const char* call, int error) {
    ReportError(failure, FormatSocketError(call, error));
    Cancel();
}
