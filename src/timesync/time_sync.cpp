/*
 * Runs one query to a time server as a chain of event-loop callbacks. Go resolves the name,
 * OpenSocket makes the socket and asks for notifications, and OnSelect takes each notification to
 * the step for the protocol. A Time or Daytime run shows what arrives and ends when the server
 * closes; an SNTP run sends on the write notification and ends once an accepted reply is
 * evaluated. m_protocol is read again at each step, so it must not change between Go and the end
 * of the run.
 */
#include "timesync/time_sync.h"

#include <arpa/inet.h>

#include <cmath>

#include "foundation/failure_codes.h"
#include "foundation/format_text.h"
#include "foundation/program_trace.h"
#include "platform/byte_order.h"
#include "platform/socket_errors.h"
#include "platform/tick.h"
#include "timesync/time_text.h"

using namespace platform;

namespace {

// Well above the 48 bytes of an SNTP reply, so a datagram of 68 bytes arrives with its true length
// and can be refused for it.
constexpr std::size_t kReceiveSize = 512;
constexpr UINT kReplyTimer = 1;
constexpr UINT kReplyTimeoutMs = 5000;
// 70 years of 365 days and 17 leap days: 25567 days of 86400 seconds.
constexpr std::uint32_t kSeconds1900To1970 = 2208988800u;
constexpr char kCorruptedResponse[] = "Received a corrupted response from time server\r\n";

std::uint16_t ServerPort(CTimeSync::EProtocol protocol) {
    switch (protocol) {
        case CTimeSync::kDaytime:
            return 13;
        case CTimeSync::kSntp:
            return 123;
        default:
            return 37;
    }
}

const char* ProtocolName(CTimeSync::EProtocol protocol) {
    switch (protocol) {
        case CTimeSync::kDaytime:
            return "Daytime";
        case CTimeSync::kSntp:
            return "SNTP";
        default:
            return "Time";
    }
}

}  // namespace

CTimeSync::CTimeSync(CEventLoop& loop, IClock& clock)
    : CTextEngine(loop, "Time Window"), m_clock(clock) {
    Reset();
}

void CTimeSync::SetTimeProtocol(int protocol) {
    m_protocol = protocol == kDaytime ? kDaytime : protocol == kSntp ? kSntp : kTime;
}

std::string CTimeSync::ParameterLines() const {
    // States the setting, not its effect: a Daytime run with the flag set prints Yes though it
    // sets no clock.
    return "Time Server: " + m_server + "\r\nProtocol: " + ProtocolName(m_protocol) +
           " Protocol\r\nSynchronize Local Clock: " + (m_synchronize ? "Yes" : "No") + "\r\n\r\n";
}

void CTimeSync::Reset() {
    WriteTrace("CTimeSync::Reset()");
    if (Pane()) Pane()->Clear();
}

void CTimeSync::Go() {
    WriteTrace("CTimeSync::Go()");
    if (!BeginTextRun()) return;
    // Cleared after BeginTextRun has accepted the run, so a Go during a run leaves the bytes
    // gathered so far alone.
    m_timeBytes.clear();
    m_timeShown = false;
    if (StartResolving(m_server, m_serverAddress, failure_code::time_sync::kLookUpStart)) {
        OpenSocket();
    }
}

void CTimeSync::OnGetHostByName(int error) {
    WriteTrace("CTimeSync::OnGetHostByName()");
    if (TakeHostAddress(error, m_serverAddress, failure_code::time_sync::kLookUp)) OpenSocket();
}

void CTimeSync::OpenSocket() {
    WriteTrace("CTimeSync::OpenSocket()");
    const bool sntp = m_protocol == kSntp;
    ShowStatus(sntp ? "Creating datagram socket" : "Creating stream socket");
    m_socket = Sockets().Socket(m_serverAddress.Family(), sntp ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        FailSocketCall(sntp ? failure_code::time_sync::kDatagramSocket
                            : failure_code::time_sync::kStreamSocket,
                       "socket", WSAGetLastError());
        return;
    }
    ShowStatus("Start assynchronous select");
    // Set after the look-up has filled the address. ReceiveSntp later compares a sender's port
    // with this one.
    m_serverAddress.SetPort(ServerPort(m_protocol));
    const long events = sntp ? FD_READ | FD_WRITE : FD_READ | FD_CONNECT | FD_CLOSE;
    if (Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT, events) == SOCKET_ERROR) {
        FailSocketCall(sntp ? failure_code::time_sync::kDatagramSelect
                            : failure_code::time_sync::kStreamSelect,
                       "WSAAsyncSelect", WSAGetLastError());
        return;
    }
    if (sntp) return;  // the write notification follows
    ShowStatus("Connecting to " + m_server);
    // The socket does not block, so a would-block error is the normal start of a connect; its
    // outcome comes to OnSelect as FD_CONNECT.
    if (Sockets().Connect(m_socket, m_serverAddress.Get(), m_serverAddress.Length()) ==
            SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        FailSocketCall(failure_code::time_sync::kConnect, "connect", WSAGetLastError());
    }
}

void CTimeSync::OnSelect(long event, int error) {
    WriteTrace("CTimeSync::OnSelect()");
    if (error != 0) {
        FailSocketCall(failure_code::time_sync::kNotification, "connect", error);
        return;
    }
    const bool sntp = m_protocol == kSntp;
    switch (event) {
        case FD_CONNECT:
            ShowStatus("Connected to " + m_server);
            // The Time protocol sends no request, so its round trip runs from the finished connect
            // to the fourth byte.
            m_connectTick = GetTickCount();
            break;
        case FD_WRITE:
            if (sntp) SendSntpRequest();
            break;
        case FD_READ:
            if (sntp) {
                ReceiveSntp();
            } else {
                ReceiveStream();
            }
            break;
        case FD_CLOSE:
            if (sntp) break;
            // A Time answer must have its four bytes; a shorter one shows nothing of a time.
            if (m_protocol == kTime && !m_timeShown) {
                Write(kCorruptedResponse);
                // A failure, not an answer.
                SetLastErrorCode(failure_code::time_sync::kNoTimeAnswer);
            }
            // The server's close is the normal end of a stream run; reading the answer does not
            // end it.
            Cancel();
            break;
        default:
            break;
    }
}

void CTimeSync::SendSntpRequest() {
    ShowStatus("Requesting local time from time server");
    // Made anew for each attempt, so a send repeated after a would-block carries the current time.
    // The message is kept because a reply must echo its transmit time.
    m_request = MakeSntpRequest(m_clock.Now());
    m_sentNs = WallClockNs();
    if (Sockets().SendTo(m_socket, m_request.data(), m_request.size(), 0, m_serverAddress.Get(),
                         m_serverAddress.Length()) == SOCKET_ERROR) {
        // A send that would block goes again with the next write notification.
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            FailSocketCall(failure_code::time_sync::kSendTo, "sendto", WSAGetLastError());
        }
        return;
    }
    TraceBytes("Message out", m_request);
    m_sentTick = GetTickCount();
    if (!m_quiet) return;
    // A quiet run without its timer could wait for ever on a lost reply, so it ends here instead.
    if (!StartTimer(kReplyTimer, kReplyTimeoutMs)) {
        ReportError(failure_code::time_sync::kReplyTimer, "Cannot start a timeout timer for SNTP");
        Cancel();
    }
}

void CTimeSync::OnTimer(UINT id) {
    if (id != kReplyTimer) return;
    WriteLog("Timeout while waiting for response from time server");
    // The time-out is a failure: the keep-alive duty's light must not show success.
    SetLastErrorCode(failure_code::time_sync::kNoReply);
    Cancel();
}

void CTimeSync::ReceiveSntp() {
    std::uint8_t buffer[kReceiveSize];
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const int received = Sockets().RecvFrom(m_socket, buffer, sizeof buffer, 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            FailSocketCall(failure_code::time_sync::kRecvFrom, "recvfrom", WSAGetLastError());
        }
        return;
    }
    const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(received));
    const platform::CSocketAddress sender = platform::CSocketAddress::FromSockaddr(
        reinterpret_cast<const sockaddr*>(&from), fromLength);
    // Address and port; a link-local sender's scope is the socket's own.
    if (sender.IPv4() != m_serverAddress.IPv4() ||
        sender.IPv6Bytes() != m_serverAddress.IPv6Bytes() ||
        sender.Port() != m_serverAddress.Port()) {
        return;  // not from the server
    }
    // A datagram from the server that does not parse is not dropped: it goes on to EvaluateSntp,
    // which shows the corrupted response and ends the run. Dropped are replies that parse but echo
    // another request.
    const std::optional<CSntpReply> reply = ParseSntpReply(bytes);
    if (reply && reply->originate != RequestTimestamp(m_request)) return;  // not our answer
    // Stopped after the checks above, so dropped datagrams do not lengthen the five seconds.
    StopTimer(kReplyTimer);
    TraceBytes("Message in", bytes);
    EvaluateSntp(bytes, Sockets().ReceivedAt(m_socket));
}

void CTimeSync::EvaluateSntp(std::span<const std::uint8_t> bytes, std::int64_t arrivedNs) {
    const std::optional<CSntpReply> reply = ParseSntpReply(bytes);
    const CClockTime now = m_clock.Now();
    // The time of arrival by m_clock, in seconds: 1000000000 s and 250 ms give 1000000000.25.
    const double t4 = static_cast<double>(now.seconds) + now.milliseconds / 1000.0;
    const double waited = (GetTickCount() - m_sentTick) / 1000.0;
    // A reply without a time, or with times no real answer can have, is none to set a clock
    // from.
    if (!reply || !CarriesTime(*reply) ||
        !PlausibleRoundTrip(*reply, ComputeSntpOffset(*reply, t4), waited)) {
        Write(kCorruptedResponse);
        SetLastErrorCode(failure_code::time_sync::kNoTimeAnswer);  // a failure, not an answer
        Cancel();
        return;
    }
    Write(DescribeSntpReply(*reply));
    // The server did answer, so its description stays on show and no error code is set, but
    // neither figures nor a clock setting follow.
    if (reply->leapIndicator == 3) {
        Write(
            FormatText("LI=%d, This server is not properly synchronized\r\n"
                       "Synchronize procedure aborted!\r\n",
                       reply->leapIndicator));
        Cancel();
        return;
    }
    const CSntpOffset result = ComputeSntpOffset(*reply, t4);
    Write("Server Date & Time: " +
          FormatLongDateTime(static_cast<std::int64_t>(reply->transmit.Since1970())) + "\r\n");
    Write(FormatSntpDelta(result.offset));
    Write(FormatRoundTrip(static_cast<std::int64_t>(result.roundTrip * 1000.0)));
    // The figures measure with the wall clock's send time and the kernel's arrival stamp, to the
    // microsecond, where both agree with the clock the text read (a clock of tests is no wall
    // clock); else with that clock's milliseconds.
    CSntpOffset precise = result;
    const double sent = static_cast<double>(m_sentNs) / 1e9;
    const double arrived = static_cast<double>(arrivedNs) / 1e9;
    if (arrivedNs != 0 && std::abs(arrived - t4) < 1 &&
        std::abs(sent - reply->originate.Since1970()) < 1) {
        precise = ComputeSntpOffset(*reply, arrived);
        const double t1 = reply->originate.Since1970();
        // Moves the start of the measurement from t1 to the measured send. With t1 = 100.0000 and
        // sent = 100.0004 the round trip shrinks by 0.4 ms and the offset by half of that, 0.2 ms.
        precise.roundTrip += t1 - sent;    // measured from the precise send
        precise.offset += (t1 - sent) / 2;
    }
    SetFigure("server_time_s", reply->transmit.Since1970());
    SetFigure("offset_ms", precise.offset * 1000.0);
    SetFigure("round_trip_ms", precise.roundTrip * 1000.0);
    SetFigure("stratum", reply->stratum);
    if (m_synchronize) {
        // Uses the offset that was worked out with t4, so both rest on one clock reading:
        // 1000000000 and 0.25 set 1000000000 s and 250 ms.
        SetLocalClock(ClockTimeOf(t4 + result.offset), failure_code::time_sync::kSetClockSntp);
    }
    if (IsRunning()) Cancel();
}

void CTimeSync::ReceiveStream() {
    std::uint8_t buffer[kReceiveSize];
    const int received = Sockets().Recv(m_socket, buffer, sizeof buffer);
    if (received == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            FailSocketCall(failure_code::time_sync::kRecv, "recv", WSAGetLastError());
        }
        return;
    }
    const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(received));
    if (bytes.empty()) return;  // the close notification follows
    if (m_protocol == kDaytime) {
        // Daytime text has no fixed length, so each chunk is shown as it comes.
        ProcessStreamSocketReply(bytes);
        return;
    }
    TraceBytes("Message in", bytes);
    CollectTimeBytes(bytes);
}

void CTimeSync::CollectTimeBytes(std::span<const std::uint8_t> bytes) {
    if (m_timeShown) return;
    for (std::uint8_t byte : bytes) {
        // Bytes after the fourth are ignored, whether in this chunk or, through m_timeShown, in a
        // later one.
        if (m_timeBytes.size() < 4) m_timeBytes.push_back(byte);
    }
    if (m_timeBytes.size() < 4) return;  // the rest comes in a later chunk
    // Set before the evaluation and also for an answer of zero, so the close that follows does not
    // write the corrupted response a second time.
    m_timeShown = true;
    EvaluateTime();
}

void CTimeSync::EvaluateTime() {
    const std::uint32_t since1900 = DecodeBig32(m_timeBytes.data());
    // Zero is what a server sends that has no time to give.
    if (since1900 == 0) {
        Write(kCorruptedResponse);
        SetLastErrorCode(failure_code::time_sync::kNoTimeAnswer);
        return;
    }
    // The subtraction wraps at 32 bits, which carries the answer past the overflow of the 1900
    // count in 2036: a value of 10 gives 2085978506, not a time before 1970.
    const std::int64_t serverTime = static_cast<std::uint32_t>(since1900 - kSeconds1900To1970);
    Write("Server Date & Time: " + FormatLongDateTime(serverTime) + "\r\n");
    // Local minus server here, server minus local in offset_ms: a server 2 s ahead gives -2, shown
    // as running slow, and a figure of 2000.
    Write(FormatTimeDelta(m_clock.Now().seconds - serverTime));
    // Unsigned, so a tick counter that wraps in between does no harm: from 4294967290 to 4 is 10
    // ms.
    const std::uint32_t roundTrip = GetTickCount() - m_connectTick;
    Write(FormatRoundTrip(static_cast<std::int64_t>(roundTrip)));
    SetFigure("server_time_s", static_cast<double>(serverTime));
    SetFigure("offset_ms", static_cast<double>(serverTime - m_clock.Now().seconds) * 1000.0);
    SetFigure("round_trip_ms", roundTrip);
    // The server's whole seconds with the local clock's current millisecond.
    if (m_synchronize) {
        SetLocalClock({serverTime, m_clock.Now().milliseconds},
                      failure_code::time_sync::kSetClockTime);
    }
}

void CTimeSync::SetLocalClock(const CClockTime& time, int failureCode) {
    // The caller's code tells a Time failure from an SNTP one. A failure does not end the run
    // here; that is left to EvaluateSntp or, for Time, to the server's close.
    const int error = m_clock.SetTime(time);
    if (error != 0) {
        ReportError(failureCode, FormatText("Call to SetSystemTime Failed (%d)", error));
        return;
    }
    Write("\r\nLocal clock synchronized with time server\r\n");
}

void CTimeSync::ProcessStreamSocketReply(std::span<const std::uint8_t> bytes) {
    WriteTrace("CTimeSync::ProcessStreamSocketReply()");
    ShowReceivedText(bytes);
}

void CTimeSync::Cancel() {
    WriteTrace("CTimeSync::Cancel()");
    EndRun();
}
