/*
 * Walks through protocol numbers or ports: Go sends the first request, and each completion that
 * WindowProc passes on adds a row if an entry was found and sends the next request. The pending
 * handle, the current number and the udp/tcp toggle carry the scan from one message to the next. A
 * failed start, a look-up error and the last number all lead to OnFinished, which the derived
 * class supplies. Reset has to come before Go, which reads the range it stores.
 */
#include "dbscan/db_scanner.h"

#include "foundation/file_header.h"
#include "foundation/message_box.h"
#include "foundation/result_columns.h"
#include "foundation/socket_error_text.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

// The text padded with blanks to the width; a longer text is kept whole.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// "a, b, c"; "None" for a protocol without aliases.
std::string AliasText(const std::vector<std::string>& aliases) {
    std::string text;
    for (const std::string& alias : aliases) text += alias + ", ";
    // Each alias brings two more characters with it, so a text shorter than 3 holds no alias worth
    // showing. "ab" and "c" give "ab, c, ", and cutting the last two characters leaves "ab, c".
    if (text.size() < 3) return "None";
    text.resize(text.size() - 2);
    return text;
}

}  // namespace

CDBScanner::CDBScanner(CEventLoop& loop) : CWindow(loop, "DBScanner Window") {}

CDBScanner::~CDBScanner() {
    // A pending look-up holds a pointer to m_service or m_protocol, which go away with this
    // object.
    Loop().Resolver().CancelWindow(Handle());
}

void CDBScanner::ShowStatus(const std::string& text) {
    if (m_status) m_status->SetText(text);
}

void CDBScanner::Reset(const CDBScanRange& range) {
    m_range = range;
    m_headings = m_range.scanServices ? kServiceHeadings : kProtocolHeadings;
    if (m_list) {
        m_list->SetColumns(m_headings);
        m_list->DeleteAllRows();
    }
}

void CDBScanner::Go() {
    bool started;
    if (m_range.scanServices) {
        m_number = m_range.first;
        m_lastNumber = m_range.last;
        // The first port must be asked for "udp" even when the run before was stopped between its
        // two questions.
        m_protocolToggle = 0;
        ShowStatus("Scanning port " + std::to_string(m_number));
        started = StartServiceLookUp();
    } else {
        m_number = 0;
        m_lastNumber = 255;
        ShowStatus("Scanning protocol 0");
        started = StartProtocolLookUp();
    }
    // A failed start leaves m_running as it was, and OnFinished is then called before Go returns.
    if (started) {
        m_running = true;
        return;
    }
    Fail(m_range.scanServices ? "WSAAsyncGetServByPort" : "WSAAsyncGetProtoByNumber",
         WSAGetLastError());
}

bool CDBScanner::StartServiceLookUp() {
    m_serviceRequest = Loop().Resolver().AsyncGetServByPort(
        Handle(), WM_DB_SERVBYPORT, m_number, m_protocolToggle ? "tcp" : "udp", &m_service);
    return m_serviceRequest != 0;
}

bool CDBScanner::StartProtocolLookUp() {
    m_protocolRequest = Loop().Resolver().AsyncGetProtoByNumber(Handle(), WM_DB_PROTOBYNUMBER,
                                                                m_number, &m_protocol);
    return m_protocolRequest != 0;
}

LRESULT CDBScanner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const HANDLE handle = static_cast<HANDLE>(wParam);
    if (message == WM_DB_SERVBYPORT) OnDBServByPort(handle, SelectError(lParam));
    if (message == WM_DB_PROTOBYNUMBER) OnDBProtoByNumber(handle, SelectError(lParam));
    return 0;
}

void CDBScanner::OnDBServByPort(HANDLE handle, int error) {
    // A late completion of a cancelled request no longer matches the member. The test for 0 is
    // needed because the member itself is 0 while nothing is pending.
    if (handle == 0 || handle != m_serviceRequest) return;
    // Cleared first, so that a Cancel reached through Fail or OnFinished finds nothing to cancel.
    m_serviceRequest = 0;
    // WSANO_DATA means that the database has no such entry: no row is added and the scan goes on.
    if (error != 0 && error != WSANO_DATA) return Fail("WSAAsyncGetServByPort", error);
    if (error == 0) AppendRow(std::to_string(m_number), m_service.name, m_service.protocol);
    // Ports 20 to 21 are asked as 20 udp, 20 tcp, 21 udp, 21 tcp; then the number becomes 22, past
    // the last, and the scan ends.
    if (m_protocolToggle == 1) {
        m_protocolToggle = 0;
        if (++m_number > m_lastNumber) return OnFinished();
    } else {
        m_protocolToggle = 1;
    }
    ShowStatus("Scanning port " + std::to_string(m_number));
    if (!StartServiceLookUp()) Fail("WSAAsyncGetServByPort", WSAGetLastError());
}

void CDBScanner::OnDBProtoByNumber(HANDLE handle, int error) {
    if (handle == 0 || handle != m_protocolRequest) return;
    m_protocolRequest = 0;
    if (error != 0 && error != WSANO_DATA) return Fail("WSAAsyncGetProtoByNumber", error);
    if (error == 0) {
        AppendRow(std::to_string(m_number), m_protocol.name, AliasText(m_protocol.aliases));
    }
    if (++m_number > m_lastNumber) return OnFinished();
    ShowStatus("Scanning protocol " + std::to_string(m_number));
    if (!StartProtocolLookUp()) Fail("WSAAsyncGetProtoByNumber", WSAGetLastError());
}

void CDBScanner::AppendRow(const std::string& first, const std::string& second,
                           const std::string& third) {
    if (!m_list) return;
    const int row = m_list->InsertRow(m_list->RowCount(), first);
    // A service's name and protocol, or a protocol's name and aliases.
    static_assert(int{kServiceName} == int{kProtocolName} &&
                  int{kServiceProtocol} == int{kProtocolAliases});
    m_list->SetCell(row, kServiceName, second);
    m_list->SetCell(row, kServiceProtocol, third);
}

// The rows found so far stay; the run ends through the completion.
void CDBScanner::Fail(const char* call, int error) {
    ShowMessageBox(FormatSocketError(call, error), EMessageIcon::Exclamation);
    OnFinished();
}

void CDBScanner::Cancel() {
    m_running = false;
    // Setting the handle to 0 matters as much as the cancelling: a completion already in the queue
    // then fails the handle test.
    for (HANDLE* request : {&m_serviceRequest, &m_protocolRequest}) {
        if (*request != 0) Loop().Resolver().CancelAsyncRequest(*request);
        *request = 0;
    }
}

std::string CDBScanner::GetReportText(const CDBScanRange& range) const {
    std::string text = MakeReportHeader("DBScanner");
    if (range.scanServices) {
        text += "Scan Services " + std::to_string(range.first) + " through " +
                std::to_string(range.last) + "\r\n\r\n";
        text += "Port      Service             Protocol\r\n";
    } else {
        text += "Scan Protocols\r\n\r\n";
        text += "Number    Protocol            Aliases\r\n";
    }
    if (!m_list || m_headings.empty()) return text;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        // The assertion in AppendRow lets the service columns stand for the protocol columns too.
        // The widths are those of the heading line: "Port" and six blanks make 10.
        text += Padded(m_list->GetCell(row, kServicePort), 10) +
                Padded(m_list->GetCell(row, kServiceName), 20) +
                Padded(m_list->GetCell(row, kServiceProtocol), 20) + "\r\n";
    }
    return text;
}
