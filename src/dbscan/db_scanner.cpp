#include "dbscan/db_scanner.h"

#include "foundation/file_header.h"
#include "foundation/message_box.h"
#include "foundation/socket_error_text.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

const std::vector<std::string> kServiceHeadings = {"Port", "Service", "Protocol"};
const std::vector<std::string> kProtocolHeadings = {"Number", "Protocol", "Aliases"};

// The text padded with blanks to the width; a longer text is kept whole.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// "a, b, c"; "None" for a protocol without aliases.
std::string AliasText(const std::vector<std::string>& aliases) {
    std::string text;
    for (const std::string& alias : aliases) text += alias + ", ";
    if (text.size() < 3) return "None";
    text.resize(text.size() - 2);
    return text;
}

}  // namespace

CDBScanner::CDBScanner(CTarnwickDlg& dlg)
    : CWindow(dlg.Loop(), "DBScanner Window"), m_dlg(dlg), m_page(dlg.Settings()) {
    dlg.SetFunction(CTarnwickDlg::kDBScanner, {&m_page, [this] { DBScanner(); },
                                               [this] {
                                                   m_dlg.EndFunction();
                                                   StopDBScanner();
                                               },
                                               [this] { return GetDBScannerReport(); }, nullptr});
}

CDBScanner::~CDBScanner() {
    Loop().Resolver().CancelWindow(Handle());
}

IListOutput* CDBScanner::List() const {
    return m_dlg.Outputs(CTarnwickDlg::kDBScanner).list;
}

void CDBScanner::ShowStatus(const std::string& text) {
    if (m_dlg.StatusLine()) m_dlg.StatusLine()->SetText(text);
}

void CDBScanner::DBScanner() {
    m_dlg.SetCurrentFunction(CTarnwickDlg::kDBScanner);
    const CDBScannerPage::CValues& fields = m_page.Fields();
    m_serviceScan = fields.scanServices;
    m_headings = m_serviceScan ? kServiceHeadings : kProtocolHeadings;
    if (IListOutput* list = List()) {
        list->SetColumns(m_headings);
        list->DeleteAllRows();
    }
    m_dlg.BeginFunction();
    bool started;
    if (m_serviceScan) {
        m_number = fields.startWithService;
        m_lastNumber = fields.endWithService;
        m_protocolToggle = 0;
        ShowStatus("Scanning port " + std::to_string(m_number));
        started = StartServiceLookUp();
    } else {
        m_number = 0;
        m_lastNumber = 255;
        ShowStatus("Scanning protocol 0");
        started = StartProtocolLookUp();
    }
    if (started) {
        m_running = true;
        return;
    }
    Fail(m_serviceScan ? "WSAAsyncGetServByPort" : "WSAAsyncGetProtoByNumber", WSAGetLastError());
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
    if (handle == 0 || handle != m_serviceRequest) return;
    m_serviceRequest = 0;
    if (error != 0 && error != WSANO_DATA) return Fail("WSAAsyncGetServByPort", error);
    if (error == 0) AppendRow(std::to_string(m_number), m_service.name, m_service.protocol);
    if (m_protocolToggle == 1) {
        m_protocolToggle = 0;
        if (++m_number > m_lastNumber) return m_dlg.Stop();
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
    if (++m_number > m_lastNumber) return m_dlg.Stop();
    ShowStatus("Scanning protocol " + std::to_string(m_number));
    if (!StartProtocolLookUp()) Fail("WSAAsyncGetProtoByNumber", WSAGetLastError());
}

void CDBScanner::AppendRow(const std::string& first, const std::string& second,
                           const std::string& third) {
    IListOutput* list = List();
    if (!list) return;
    const int row = list->InsertRow(list->RowCount(), first);
    list->SetCell(row, m_headings[1], second);
    list->SetCell(row, m_headings[2], third);
}

// The rows found so far stay; the run ends through Stop.
void CDBScanner::Fail(const char* call, int error) {
    ShowMessageBox(FormatSocketError(call, error), EMessageIcon::Exclamation);
    m_dlg.Stop();
}

void CDBScanner::StopDBScanner() {
    m_running = false;
    for (HANDLE* request : {&m_serviceRequest, &m_protocolRequest}) {
        if (*request != 0) Loop().Resolver().CancelAsyncRequest(*request);
        *request = 0;
    }
    if (m_dlg.QuitAfterRun()) m_dlg.OnClose();
}

std::string CDBScanner::GetDBScannerReport() const {
    const CDBScannerPage::CValues& fields = m_page.Fields();
    std::string text = MakeReportHeader("DBScanner");
    if (fields.scanServices) {
        text += "Scan Services " + std::to_string(fields.startWithService) + " through " +
                std::to_string(fields.endWithService) + "\r\n\r\n";
        text += "Port      Service             Protocol\r\n";
    } else {
        text += "Scan Protocols\r\n\r\n";
        text += "Number    Protocol            Aliases\r\n";
    }
    const IListOutput* list = List();
    if (!list || m_headings.empty()) return text;
    for (int row = 0; row < list->RowCount(); ++row) {
        text += Padded(list->GetCell(row, m_headings[0]), 10) +
                Padded(list->GetCell(row, m_headings[1]), 20) +
                Padded(list->GetCell(row, m_headings[2]), 20) + "\r\n";
    }
    return text;
}
