/*
 * Runs look-ups through a name server or the platform's resolver, for one query or for the
 * addresses of a range or file. Go starts a run; StartLookUp begins one target and returns, and
 * socket, timer and resolver callbacks carry it on until NextLookUp takes the next target or
 * Cancel ends the run. From the start methods that return int, 0 means a callback will follow and
 * 1 that the caller must move on. A range over UDP with several probes allowed goes through
 * m_probes instead, whose outcomes are listed in walk order.
 */
#include "dns/ns_lookup.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dns/dns_query.h"
#include "dns/dns_stream.h"
#include "dns/range_reply.h"
#include "dns/search_types.h"
#include "foundation/failure_codes.h"
#include "foundation/file_header.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "foundation/result_columns.h"
#include "foundation/socket_error_text.h"
#include "platform/byte_order.h"
#include "platform/interface_addresses.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

constexpr std::size_t kChunk = 64 * 1024;  // one receive over TCP
constexpr std::size_t kBufferStep = 1000;
constexpr std::size_t kHostEntrySize = 1024;

const char* YesNo(bool on) {
    return on ? "Yes" : "No";
}

// The first item of a list whose items each end with ";".
std::string FirstItem(const std::string& items) {
    // "a;b;" gives "a". Without a ";" find returns npos and the whole text is taken, so an empty
    // list gives an empty item.
    return items.substr(0, items.find(';'));
}

// What the trace shows of a platform look-up: the official name, the aliases and an empty
// text, each ending in a zero byte, then the addresses (four bytes for IPv4, sixteen for IPv6),
// in 1024 bytes.
std::array<std::uint8_t, kHostEntrySize> HostEntryRecord(const CHostEntry& entry) {
    std::array<std::uint8_t, kHostEntrySize> record{};
    std::size_t at = 0;
    auto put = [&](const void* data, std::size_t count) {
        // Cut to the room left: once the record is full, count becomes 0 and later parts are
        // dropped. at can therefore not pass the record's size, and the subtraction cannot wrap.
        count = std::min(count, record.size() - at);
        std::memcpy(record.data() + at, data, count);
        at += count;
    };
    const char zero = 0;
    put(entry.name.data(), entry.name.size());
    put(&zero, 1);
    for (const std::string& alias : entry.aliases) {
        put(alias.data(), alias.size());
        put(&zero, 1);
    }
    put(&zero, 1);
    for (const CSocketAddress& address : entry.all) {
        if (address.IsIPv6()) {
            const auto bytes = address.IPv6Bytes();
            put(bytes.data(), bytes.size());
        } else {
            const std::uint32_t ipv4 = address.IPv4();
            put(&ipv4, sizeof ipv4);
        }
    }
    return record;
}

// False when the datagram's ID is not the query's or its QR flag says it is no response; a
// datagram too short to carry them is taken (and shown as the malformed reply it is).
bool CouldAnswer(std::span<const std::uint8_t> datagram, std::uint16_t queryId) {
    if (datagram.size() >= 2 && DecodeBig16(datagram.data()) != queryId) return false;
    // Byte 2 is the first flags byte and 0x80 its QR bit. A datagram of exactly two bytes is
    // judged by its ID alone.
    return datagram.size() < 3 || (datagram[2] & 0x80) != 0;
}

}  // namespace

CNSLookUp::CReceiveBuffer::~CReceiveBuffer() {
    // The block comes from malloc and realloc, so it has to go back through free.
    std::free(m_data);
}

// Drops the old contents and starts again with one step of 1000 bytes. If malloc fails, capacity
// and used are both 0, which matches the null pointer.
bool CNSLookUp::CReceiveBuffer::Allocate() {
    std::free(m_data);
    m_data = static_cast<std::uint8_t*>(std::malloc(kBufferStep));
    m_capacity = m_data ? kBufferStep : 0;
    m_used = 0;
    return m_data != nullptr;
}

bool CNSLookUp::CReceiveBuffer::Append(const std::uint8_t* data, std::size_t count) {
    if (m_used + count > m_capacity) {
        // Grown in whole steps, as many as the chunk needs.
        const std::size_t needed = m_used + count - m_capacity;
        // With 900 of 1000 bytes used and 2500 to add, needed is 2400; that rounds up to three
        // steps, so the capacity becomes 4000.
        const std::size_t capacity =
            m_capacity + (needed + kBufferStep - 1) / kBufferStep * kBufferStep;
        // The result goes into grown first: when realloc fails the old block is still valid, and
        // m_data must go on owning it.
        void* grown = std::realloc(m_data, capacity);
        if (!grown) return false;
        m_data = static_cast<std::uint8_t*>(grown);
        m_capacity = capacity;
    }
    std::memcpy(m_data + m_used, data, count);
    m_used += count;
    return true;
}

void CNSLookUp::CReceiveBuffer::Consume(std::size_t count) {
    // The two ranges can overlap, which memmove allows and memcpy does not. count must not exceed
    // m_used, or the unsigned subtraction would wrap.
    std::memmove(m_data, m_data + count, m_used - count);
    m_used -= count;
}

CNSLookUp::CNSLookUp(CEventLoop& loop)
    : CEngineFrame(loop, "NSLookUp Window"), m_probes(loop, *this) {}

void CNSLookUp::SetNameServer(std::string_view text) {
    // Both start as the text given. The display text stays so, while OnGetHostByName replaces
    // m_nameServerAddress with the address it resolved.
    m_nameServerDisplay = text;
    m_nameServerAddress = text;
}

int CNSLookUp::SetSearchType(std::string_view part) {
    const int index = FindSearchType(part);
    // A text that matches no type returns 1 and leaves the earlier type in force.
    if (index < 0) return 1;
    m_searchType = kSearchTypes[static_cast<std::size_t>(index)].text;
    return 0;
}

void CNSLookUp::SetAddressRange(std::string_view start, std::string_view end) {
    m_walk.SetRange(start, end);  // a range replaces the file of an earlier run
    // A range has its first address from here on, so Go can start with it; a file's first address
    // is fetched by Go itself.
    m_walk.First(m_current);
    m_query = m_current.Text();
    m_rangeMode = true;
    m_rangeText = std::string(start) + " - " + std::string(end);
}

int CNSLookUp::SetAddressFile(const std::string& path) {
    if (!m_walk.SetFile(path)) return 1;
    m_rangeMode = true;
    m_rangeText = path;
    return 0;
}

bool CNSLookUp::SetHostsFile(const std::string& path) {
    return m_hostsFile.Create(path);
}

void CNSLookUp::OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) {
    // The log gets the parameters as they stand at this call, so they must be set before it.
    CEngineFrame::OpenLogFile(enabled, title, fileName);
    WriteLog(ParameterLines());
}

bool CNSLookUp::IsGetHostByX() const {
    return m_searchType == kGetHostByX;
}

// The log and the report both take these lines, so a change here shows in both. The name server is
// left out when the platform's resolver does the work, and the timeout is shown for a range only.
std::string CNSLookUp::ParameterLines() const {
    std::string lines;
    if (!IsGetHostByX()) lines += "Name Server: " + m_nameServerDisplay + "\r\n";
    lines += m_rangeMode ? "Address Range: " + m_rangeText + "\r\n" : "Query: " + m_query + "\r\n";
    lines += "Type of Search: " + m_searchType + "\r\n";
    lines += std::string("Protocol: ") + (IsTcp() ? "TCP" : "UDP") + "\r\n";
    lines += std::string("Verbose: ") + YesNo(m_verbose) + "\r\n";
    lines += std::string("Recursion Desired: ") + YesNo(m_recursionDesired) + "\r\n";
    if (m_rangeMode) lines += "Timeout: " + std::to_string(m_timeout) + "\r\n";
    return lines + "\r\n";
}

std::string CNSLookUp::GetReportText(std::string_view title) const {
    std::string text = MakeReportHeader(title) + ParameterLines();
    // With a pane the report is the pane's text; otherwise each list row becomes a line such as
    // "#1 host (address)". With neither, the parameters are all there is.
    if (m_pane) return text + m_pane->Text();
    for (int row = 0; m_list && row < m_list->RowCount(); ++row) {
        text += "#" + m_list->GetCell(row, kResolveNumber) + " " +
                m_list->GetCell(row, kResolveHostName) + " (" +
                m_list->GetCell(row, kResolveAddress) + ")\r\n";
    }
    return text;
}

void CNSLookUp::Reset() {
    // AddRow counts up before it uses m_row, so -1 makes the first row 0, shown as number 1.
    m_row = -1;
    if (m_list) m_list->DeleteAllRows();
}

void CNSLookUp::Write(std::string_view text) {
    if (text.empty()) return;
    if (m_pane) RichEditOut(m_pane, text);
    // The log gets the text whether or not a pane is attached.
    WriteLog(text);
}

void CNSLookUp::Report(std::string_view call, int error) {
    // Silent in a range, where a box for each address that fails would interrupt the walk.
    if (!m_rangeMode) ShowMessageBox(FormatSocketError(call, error), EMessageIcon::Exclamation);
}

void CNSLookUp::ClearTargetTexts() {
    // FirstItem takes the front of these lists, so anything left from an earlier target would be
    // listed as the next one's result.
    m_addressesFound.clear();
    m_namesFound.clear();
}

void CNSLookUp::Go() {
    WriteTrace("CNSLookUp::Go()");
    if (!BeginRun()) return;
    // The zone state builds up over many receives, so a new run must not begin with that of the
    // last one.
    m_zone = {};
    ClearTargetTexts();
    m_localNames.clear();
    m_localAddresses.clear();
    // A text that looks like IPv6 but gives no address is refused here; StartLookUp would
    // otherwise try to resolve it as a host name.
    if (!IsGetHostByX() && LooksLikeIPv6(m_nameServerAddress) &&
        !AddressFromText(m_nameServerAddress)) {
        ShowMessageBox(kNameServerNoIPv6Text, EMessageIcon::Exclamation);
        Cancel();
        return;
    }
    // Nothing has been read from a file yet, so its first target is fetched now, and a file that
    // gives none ends the run at once.
    if (m_rangeMode && m_walk.FromFile() && NextTarget() != 0) {
        Cancel();
        return;
    }
    if (m_localInfoMode) {
        StartLocalInfo();
        return;
    }
    m_manyAtOnce = m_rangeMode && !IsTcp() && m_probesAtOnce > 1;
    if (m_manyAtOnce) {
        // m_current already holds the first address, and this flag makes NextResolveTarget hand it
        // out before stepping the walk.
        m_firstTarget = true;
        StartProbes();
        return;
    }
    // After a nonzero result no callback is on its way, so the run would stand still unless it
    // moved on here.
    if (StartLookUp() != 0) NextLookUp();
}

void CNSLookUp::Cancel() {
    WriteTrace("CNSLookUp::Cancel()");
    // Runs that finish end here as well as those that are stopped. The probes stop first because
    // their callbacks use the walk and the hosts file closed after them.
    m_probes.Stop();
    m_walk.Close();
    m_hostsFile.Close();
    EndRun();
}

void CNSLookUp::NextLookUp() {
    // A loop, not recursion: a long row of addresses that fail at once would otherwise deepen the
    // stack with each one. It is left when a look-up is waiting for its callback or no target
    // remains.
    for (;;) {
        if (NextTarget() != 0) {
            Cancel();
            return;
        }
        if (StartLookUp() == 0) return;
    }
}

int CNSLookUp::NextTarget() {
    // A single query has no second target, so it ends through the same NextLookUp as a range does.
    if (!m_rangeMode) return 1;
    ClearTargetTexts();
    if (!m_walk.Next(m_current)) return 1;
    m_query = m_current.Text();
    return 0;
}

int CNSLookUp::StartLookUp() {
    if (IsGetHostByX()) return StartPlatformLookUp();
    // A name the wire cannot carry is refused before anything is sent.
    const EQueryError nameError = CheckQueryName(QueryName(m_query));
    if (nameError != EQueryError::None) {
        if (!m_rangeMode) ShowMessageBox(QueryErrorText(nameError), EMessageIcon::Exclamation);
        return 1;
    }
    // QueryServer sets m_socket anew for each target, so the previous target's socket has to be
    // closed before that.
    CloseSocket();
    // Once OnGetHostByName has stored the resolved address as text, this succeeds, and the later
    // targets of a range skip the name resolution.
    if (const auto server = AddressFromText(m_nameServerAddress)) return QueryServer(*server);
    ShowStatus("Resolving Name Server " + m_nameServerDisplay);
    if (!StartGetAddrInfo(m_nameServerDisplay)) {
        Report("WSAAsyncGetHostByName", WSAGetLastError());
        return 1;
    }
    return 0;
}

// The socket is made here, once the family of the name server's address is known.
int CNSLookUp::QueryServer(CSocketAddress address) {
    m_socket = Sockets().Socket(address.Family(), IsTcp() ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (m_socket == INVALID_SOCKET) {
        Report("socket", WSAGetLastError());
        return 1;
    }
    if (!IsTcp()) ShowStatus("Querying " + m_nameServerDisplay + " for " + m_query);
    address.SetPort(m_serverPort);
    m_server = address;
    if (IsTcp()) return OpenStream();
    // Nothing is sent yet: the FD_WRITE notification calls SendQuery. The port was set above,
    // before m_server was stored, because ReceiveDatagram compares a sender with m_server.
    if (Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT, FD_READ | FD_WRITE) ==
        SOCKET_ERROR) {
        Report("WSAAsyncSelect", WSAGetLastError());
        return 1;
    }
    return 0;
}

int CNSLookUp::OpenStream() {
    // Starting with an empty buffer for each connection keeps leftover bytes of the last one from
    // being read as this one's length prefix.
    if (!m_receive.Allocate()) {
        Write("Unsufficient memory available for receive buffer\r\n");
        return 1;
    }
    m_bytesReceived = 0;
    ShowStatus("Start assynchronous select");
    if (Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT,
                              FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR) {
        Write(FormatSocketError("WSAAsyncSelect", WSAGetLastError()) + "\r\n");
        return 1;
    }
    ShowStatus("Connecting to " + m_nameServerDisplay);
    // On a non-blocking socket WSAEWOULDBLOCK means that the connection is under way; its outcome
    // comes to OnSelect later.
    if (Sockets().Connect(m_socket, m_server.Get(), m_server.Length()) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        Write(FormatSocketError("connect", WSAGetLastError()) + "\r\n");
        return 1;
    }
    return 0;
}

void CNSLookUp::OnSelect(long event, int error) {
    // Tested before the event, so a failed connection goes to the next target without any of the
    // event's own work.
    if (error != 0) {
        Report(IsTcp() ? "connect" : "WSAAsyncSelect", error);
        NextLookUp();
        return;
    }
    switch (event) {
        case FD_CONNECT:
            ShowStatus("Connected to " + m_nameServerDisplay);
            break;
        case FD_WRITE:
            SendQuery();
            break;
        case FD_READ:
            if (IsTcp()) {
                ReceiveStream();
            } else {
                ReceiveDatagram();
            }
            break;
        case FD_CLOSE:
            // What is still unread comes first; a run still waiting then lost its answer.
            if (IsTcp() && !m_rangeMode) {
                ReceiveStream();
                // ReceiveStream may have completed the answer and ended the run through
                // NextLookUp; going on would then record a failure for a look-up that succeeded.
                if (!IsRunning()) break;
                // A transfer that already has records gets the failure code without a box; any
                // other answer cut short gets both.
                if (IsZoneTransfer(m_searchType) && m_zone.Records() > 0) {
                    SetLastErrorCode(failure_code::ns_lookup::kZoneTransferFailed);
                } else {
                    SetLastErrorCode(failure_code::ns_lookup::kAnswerCutShort);
                    ShowMessageBox(kAnswerCutShortText, EMessageIcon::Exclamation);
                }
            }
            NextLookUp();
            break;
        default:
            break;
    }
}

void CNSLookUp::SendQuery() {
    EQueryError error = EQueryError::None;
    // Each query built here takes a new ID. RetryQuery sends the stored bytes again with the same
    // ID, so a late reply to an earlier try still matches.
    m_queryId = m_ids.Next();
    const CQueryRequest request{m_query, SearchTypeCode(m_searchType), IsTcp(), m_recursionDesired,
                                m_queryId};
    const std::size_t length = BuildQuery(request, m_message, error);
    // A length of 0 means that no query could be built, and this ends the whole run, a range
    // included.
    if (length == 0) {
        ShowMessageBox(QueryErrorText(error), error == EQueryError::NoQueryType
                                                  ? EMessageIcon::None
                                                  : EMessageIcon::Exclamation);
        Cancel();
        return;
    }
    if (IsTcp()) {
        if (Sockets().Send(m_socket, m_message, length) == SOCKET_ERROR &&
            WSAGetLastError() != WSAEWOULDBLOCK) {
            Report("send", WSAGetLastError());
            NextLookUp();
            return;
        }
    } else {
        if (Sockets().SendTo(m_socket, m_message, length, 0, m_server.Get(), m_server.Length()) ==
            SOCKET_ERROR) {
            Report("sendto", WSAGetLastError());
            NextLookUp();
            return;
        }
        // m_message is also the buffer that ReceiveDatagram reads into, so the query is copied:
        // the retry and the check of the reply's question need it as it was sent.
        m_lastQuery.assign(m_message, m_message + length);
        if (m_rangeMode) {
            // In a range an address gets one try and is passed over when the timer fires; a single
            // query is repeated by RetryQuery.
            StartTimer(kReplyTimer, static_cast<UINT>(m_timeout) * 1000u);
        } else {
            m_tries = 1;
            StartTryTimer();
        }
    }
    TraceBytes("NSLookUp Message out", {m_message, length});
}

void CNSLookUp::StartTryTimer() {
    // A timeout of zero or less takes the default. The setting is in seconds and the timer in
    // milliseconds, so 5 gives 5000.
    StartTimer(kReplyTimer,
               static_cast<UINT>(m_timeout > 0 ? m_timeout : kDefaultQueryTimeout) * 1000u);
}

void CNSLookUp::RetryQuery() {
    // m_tries includes the first send, so a limit of 3 would allow two repeats. A resend that
    // fails is treated like the last try running out and ends in the timeout message.
    if (m_tries < kQueryTries &&
        Sockets().SendTo(m_socket, m_lastQuery.data(), m_lastQuery.size(), 0, m_server.Get(),
                         m_server.Length()) != SOCKET_ERROR) {
        ++m_tries;
        TraceBytes("NSLookUp Message out", m_lastQuery);
        StartTryTimer();
        return;
    }
    SetLastErrorCode(WSAETIMEDOUT);
    ShowMessageBox(FormatSocketError("recvfrom", WSAETIMEDOUT), EMessageIcon::Exclamation);
    NextLookUp();
}

void CNSLookUp::ReceiveDatagram() {
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const int received = Sockets().RecvFrom(m_socket, m_message, sizeof m_message, 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        // Nothing was there to read after all; the timer is still running and the wait goes on.
        if (error == WSAEWOULDBLOCK) return;
        ShowMessageBox(FormatSocketError("recvfrom", error), EMessageIcon::Exclamation);
        // A port unreachable: the name server's port is closed for every address of a range
        // too, so the walk ends here rather than with a message for each of them.
        if (error == WSAECONNRESET) {
            Cancel();
            return;
        }
        NextLookUp();
        return;
    }
    // Only the name server that was asked answers, and only with a response to this query (its
    // ID and its question); anything else is dropped and the wait goes on.
    if (!(CSocketAddress::FromSockaddr(reinterpret_cast<const sockaddr*>(&from), fromLength) ==
          m_server))
        return;
    const std::span<const std::uint8_t> got(m_message, static_cast<std::size_t>(received));
    // A dropped datagram leaves the reply timer running, so stray traffic cannot lengthen the
    // wait; the timer is stopped further down, once a reply has been accepted.
    if (!CouldAnswer(got, m_queryId) || !CarriesQuestion(m_lastQuery, got)) return;
    if (received == 0) {
        NextLookUp();
        return;
    }
    const std::span<const std::uint8_t> datagram(m_message, static_cast<std::size_t>(received));
    TraceBytes("NSLookUp Message in", datagram);
    StopTimer(kReplyTimer);
    if (m_rangeMode) {
        ProcessRangeReply(datagram);
    } else {
        DisplayMessage(datagram);
    }
    NextLookUp();
}

// One receive a notification: the socket layer tells again while more is waiting, so a name
// server that keeps the socket full still leaves the loop free for Stop and the window.
void CNSLookUp::ReceiveStream() {
    std::vector<std::uint8_t>& chunk = m_chunk;
    // m_chunk is a member and keeps its 64 KiB from one receive to the next.
    chunk.resize(kChunk);
    const int received = Sockets().Recv(m_socket, chunk.data(), chunk.size());
    if (received == SOCKET_ERROR) {
        if (WSAGetLastError() == WSAEWOULDBLOCK) return;
        Report("recv", WSAGetLastError());
        NextLookUp();
        return;
    }
    if (received == 0) return;  // the close notification ends the run
    const auto count = static_cast<std::size_t>(received);
    TraceBytes("NSLookUp Message in", {chunk.data(), count});
    if (!m_receive.Append(chunk.data(), count)) {
        if (!m_rangeMode)
            ShowMessageBox("Unsufficient memory available to expand receive buffer",
                           EMessageIcon::Exclamation);
        NextLookUp();
        return;
    }
    m_bytesReceived += count;
    ShowStatus("Receiving data ... " + std::to_string(m_bytesReceived) + " bytes");
    if (IsZoneTransfer(m_searchType)) {
        ProcessZoneTransfer();
        return;
    }
    // An answer of 300 bytes needs 302 with its length; until they are all there this gives
    // nothing, and the method returns to wait for the next notification.
    if (const auto message = FirstStreamMessage({m_receive.Data(), m_receive.Used()})) {
        // message points into m_receive, so it must be shown before NextLookUp, which for a range
        // can free that buffer when it opens the next connection.
        DisplayMessage(*message);
        NextLookUp();
    }
}

void CNSLookUp::ProcessZoneTransfer() {
    std::string text;
    std::size_t consumed = 0;
    const bool ended =
        m_zone.Process({m_receive.Data(), m_receive.Used()}, m_verbose, text, consumed, m_data);
    // The bytes already processed are removed, so an unfinished message moves to the front, where
    // the next receive appends the rest of it.
    m_receive.Consume(consumed);
    Write(text);
    // Whatever arrived before a transfer failed has been written by now; the failure adds only the
    // code.
    if (ended && !m_zone.Complete() && !m_rangeMode) {
        SetLastErrorCode(failure_code::ns_lookup::kZoneTransferFailed);
    }
    if (ended) NextLookUp();
}

CDisplayResult CNSLookUp::DisplayMessage(std::span<const std::uint8_t> message) {
    std::string text;
    // The :: is needed because the method's own name hides the free function.
    const CDisplayResult result = ::DisplayMessage(message, m_verbose, nullptr, text);
    if (m_data) m_data->AddMessage(message);
    Write(text);
    return result;
}

int CNSLookUp::ProcessRangeReply(std::span<const std::uint8_t> message) {
    const CRangeAnswer answer = ParseRangeReply(message);
    if (!answer.address.empty()) m_addressesFound += answer.address + ";";
    if (!answer.hostName.empty()) m_namesFound += answer.hostName + ";";
    const std::string address = FirstItem(m_addressesFound);
    const std::string hostName = FirstItem(m_namesFound);
    // A row needs both an address and a host name; a reply that lacks either returns 1 and leaves
    // the list and the log as they were.
    if (address.empty() || hostName.empty()) return 1;
    AddRow(address, hostName);
    WriteLog(CHostsFile::Line(address, hostName));
    return 0;
}

void CNSLookUp::AddRow(const std::string& address, const std::string& hostName) {
    // Counted even without a list. The number shown is one higher than the row, and the cells go
    // to the row that InsertRow reports.
    ++m_row;
    if (m_list) {
        const int row = m_list->InsertRow(m_row, std::to_string(m_row + 1));
        m_list->SetCell(row, kResolveAddress, address);
        m_list->SetCell(row, kResolveHostName, hostName);
    }
    if (m_hostsFile.IsOpen()) m_hostsFile.AddHost(address, hostName);
}

void CNSLookUp::OnTimer(UINT id) {
    if (id != kReplyTimer) return;
    // An address whose reply does not come in time is passed over.
    if (m_rangeMode) {
        NextLookUp();
    } else if (!IsTcp() && IsRunning()) {
        // Only a UDP query that is still waiting is repeated; TCP itself resends what is lost.
        RetryQuery();
    }
}

int CNSLookUp::StartPlatformLookUp() {
    std::string lower = m_query;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // lower serves only to recognise an address or one of these two words. A name is looked up as
    // it was typed, through m_query.
    if (lower == "me" || lower == "myself") lower = "127.0.0.1";
    ShowStatus("Resolving " + m_query);
    // Zero means that no failure is held yet, which is what allows OnGetHostByName its one further
    // attempt.
    m_platformError = 0;
    const auto address = AddressFromText(lower);
    if (!address) {
        if (StartGetHostByName(m_query)) return 0;
        Report("WSAAsyncGetHostByName", WSAGetLastError());
        return 1;
    }
    if (StartGetHostByAddr(*address)) return 0;
    Report("WSAAsyncGetHostByAddr", WSAGetLastError());
    return 1;
}

// Three requests end here and are told apart in this order: the local host's information, a
// platform look-up of the query, and the name server's own name.
void CNSLookUp::OnGetHostByName(int error) {
    if (m_localInfoMode) {
        if (error != 0) {
            LocalInfoFailed("WSAAsyncGetHostByName", error);
            Cancel();
            return;
        }
        ShowLocalInfo();
        return;
    }
    if (IsGetHostByX()) {
        // The platform's host entry holds IPv4 addresses only: a name without any is asked
        // once more for every address it has. Should that fail too, the first failure is told.
        if (error != 0 && m_platformError == 0) {
            m_platformError = error;
            if (StartGetAddrInfo(m_query)) return;
        }
        // Also reached when the second request could not be started. m_platformError is set by
        // then, so error remains a failure.
        if (error != 0) error = m_platformError;
        if (error == 0) {
            ShowHostEntry();
        } else if (!m_rangeMode) {
            ShowMessageBox(FormatSocketError("WSAAsyncGetHostByName", error),
                           EMessageIcon::Exclamation);
            Cancel();
            return;
        }
        // In a range a name that failed comes here too and is passed over without a message.
        NextLookUp();
        return;
    }
    // The name server, given by name: resolved once, later targets use its address.
    if (error == 0 && m_hostEntry.all.empty()) error = WSANO_DATA;
    // An entry without addresses was made an error just above, so front() below has an element to
    // give. Without a server no target can be asked, hence the end of the whole run.
    if (error != 0) {
        ShowMessageBox(FormatSocketError("WSAAsyncGetHostByName", error),
                       EMessageIcon::Exclamation);
        Cancel();
        return;
    }
    // Kept as text because StartLookUp and StartProbes both read the address from this member.
    m_nameServerAddress = m_hostEntry.all.front().Text();
    // StartProbes returned earlier for want of an address; called again, it finds one and starts
    // the walk.
    if (m_manyAtOnce) return StartProbes();
    if (QueryServer(m_hostEntry.all.front()) != 0) NextLookUp();
}

void CNSLookUp::OnGetHostByAddr(int error) {
    if (error == 0) {
        ShowHostEntry();
    } else {
        Report("WSAAsyncGetHostByAddr", error);
    }
    NextLookUp();
}

void CNSLookUp::WriteHostEntry(std::string_view prefix, std::string& names,
                               std::string& addresses) {
    // The prefix leads each line written. The official name enters names before the aliases, so
    // FirstItem gives it and not an alias.
    const std::string lead(prefix);
    Write(lead + "Hostname: " + m_hostEntry.name + "\r\n");
    names += m_hostEntry.name + ";";
    for (const CSocketAddress& address : m_hostEntry.all) {
        const std::string text = address.Text();
        addresses += text + ";";
        Write(lead + "IP Address: " + text + "\r\n");
    }
    for (const std::string& alias : m_hostEntry.aliases) {
        names += alias + ";";
        Write(lead + "Alias: " + alias + "\r\n");
    }
}

void CNSLookUp::ShowHostEntry() {
    // Must come before AddRow, as it fills the two lists whose first items make up the row.
    WriteHostEntry("", m_namesFound, m_addressesFound);
    AddRow(FirstItem(m_addressesFound), FirstItem(m_namesFound));
    TraceHostEntry();
}

void CNSLookUp::TraceHostEntry() {
    const auto record = HostEntryRecord(m_hostEntry);
    TraceBytes("m_lpszHostEntryBuf", record);
}

void CNSLookUp::LocalInfoFailed(std::string_view call, int error) {
    // Shown directly and not through Report, which would keep silent in range mode.
    ShowMessageBox(FormatSocketError(call, error), EMessageIcon::Exclamation);
}

void CNSLookUp::StartLocalInfo() {
    m_localHostName.clear();
    ShowStatus("Resolving local hostname");
    char name[100] = {};
    // The last byte of the zero-filled buffer is held back, so name ends in a zero even if
    // gethostname cuts a long name without adding one.
    if (gethostname(name, sizeof name - 1) != 0) {
        LocalInfoFailed("gethostname", ErrorFromErrno(errno));
        Cancel();
        return;
    }
    m_localHostName = name;
    ShowStatus("Resolving " + m_localHostName);
    if (!StartGetHostByName(m_localHostName)) {
        LocalInfoFailed("WSAAsyncGetHostByName", WSAGetLastError());
        Cancel();
    }
}

// The host name's entry, then the IPv6 addresses of the interfaces (the title keeps the
// host name's addresses).
void CNSLookUp::ShowLocalInfo() {
    // The local texts have lists of their own, apart from those that ClearTargetTexts empties for
    // each target.
    WriteHostEntry("Local ", m_localNames, m_localAddresses);
    for (const platform::CInterfaceAddress& entry : platform::InterfaceIPv6Addresses()) {
        Write("Local IPv6 Address: " + entry.address.Text() + "\r\n");
    }
    Write("\r\n");
    TraceHostEntry();
    Cancel();
}

// The walk with many look-ups at once, once the name server (given by name) has an address.
void CNSLookUp::StartProbes() {
    CResolveProbes::CSettings settings;
    settings.atOnce = m_probesAtOnce;
    settings.perSecond = m_probeRate;
    // A timeout below one second is raised to one, so 0 gives 1000 milliseconds and 5 gives 5000.
    settings.timeoutMs = static_cast<std::uint32_t>(std::max(m_timeout, 1)) * 1000u;
    settings.systemResolver = IsGetHostByX();
    settings.type = SearchTypeCode(m_searchType);
    settings.recursionDesired = m_recursionDesired;
    if (!settings.systemResolver) {
        const auto server = AddressFromText(m_nameServerAddress);
        if (!server) {
            // The settings made so far are dropped with this return. OnGetHostByName calls the
            // method again once the address is known, and they are then built anew.
            ShowStatus("Resolving Name Server " + m_nameServerDisplay);
            if (!StartGetAddrInfo(m_nameServerDisplay)) {
                Report("WSAAsyncGetHostByName", WSAGetLastError());
                Cancel();
            }
            return;
        }
        settings.server = *server;
        settings.server.SetPort(m_serverPort);
        m_server = settings.server;
    }
    m_probes.Start(settings);
}

bool CNSLookUp::NextResolveTarget(CSocketAddress& address) {
    if (!m_firstTarget && NextTarget() != 0) return false;
    m_firstTarget = false;
    address = m_current;
    return true;
}

// The next address in walk order, listed and logged as the one-at-a-time walk does it.
void CNSLookUp::OnResolveDecided(CResolveOutcome& outcome) {
    ClearTargetTexts();
    // Fetching targets for further probes may have moved m_query on to a later address, so it is
    // set back to the one this outcome belongs to.
    m_query = outcome.address.Text();
    if (outcome.kind == CResolveOutcome::kReply) {
        ProcessRangeReply(outcome.reply);
    } else if (outcome.error == 0) {
        // ShowHostEntry works on m_hostEntry, so the entry is moved there first.
        m_hostEntry = std::move(outcome.entry);
        ShowHostEntry();
    }
    // Reached for an outcome with an error too, which adds no row and does not end the walk.
    m_probes.Continue();
}

void CNSLookUp::OnResolvesDone() {
    Cancel();
}

void CNSLookUp::OnQuerySent(const CSocketAddress& address, std::span<const std::uint8_t> query) {
    ShowStatus("Querying " + m_nameServerDisplay + " for " + address.Text());
    TraceBytes("NSLookUp Message out", query);
}

void CNSLookUp::OnReplyReceived(std::span<const std::uint8_t> reply) {
    TraceBytes("NSLookUp Message in", reply);
}

// A receive failure is shown as the one-at-a-time walk shows it; a port unreachable (the name
// server's port is closed for every address) and a socket that cannot be had end the walk.
void CNSLookUp::OnResolveFailed(std::string_view call, int error) {
    if (call == "recvfrom") {
        ShowMessageBox(FormatSocketError(call, error), EMessageIcon::Exclamation);
        if (error != WSAECONNRESET) return;
    }
    Cancel();
}
