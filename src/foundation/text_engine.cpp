/*
 * Carries a text engine's run from the host look-up to the text shown. BeginTextRun resets the
 * state the run shares: the counted pane length and the line-end state of received text.
 * StartResolving either has the address at once or starts a look-up, whose result TakeHostAddress
 * reads. Output passes through Write to pane and log, and a failed call ends in FailSocketCall,
 * which reports before it cancels.
 */
#include "foundation/text_engine.h"

#include <arpa/inet.h>

#include "foundation/file_header.h"
#include "foundation/format_text.h"
#include "foundation/socket_error_text.h"
#include "platform/socket_errors.h"

void CTextEngine::OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) {
    // The frame goes first, so that the parameter lines land below the header.
    CEngineFrame::OpenLogFile(enabled, title, fileName);
    WriteLog(ParameterLines());
}

std::string CTextEngine::GetReportText() const {
    return MakeReportHeader(ReportTitle()) + ParameterLines() + (m_pane ? m_pane->Text() : "");
}

void CTextEngine::Write(std::string_view text) {
    RichEditOut(m_pane, text);
    WriteLog(text);
    if (m_pane) m_paneLength += text.size();
}

void CTextEngine::ShowReceivedText(std::span<const std::uint8_t> bytes) {
    TraceBytes("Message in", bytes);
    std::string text;
    m_received.Append(bytes, text);
    if (!text.empty()) Write(text);
    ShowStatus("Receiving data ... " + std::to_string(m_paneLength) + " bytes");
}

bool CTextEngine::BeginTextRun() {
    if (!BeginRun()) return false;
    // The pane is measured once a run; its length then grows with what the run writes.
    m_paneLength = m_pane ? m_pane->Text().size() : 0;
    m_received.Reset();
    return true;
}

bool CTextEngine::StartResolving(const std::string& host, platform::CSocketAddress& address,
                                 int failureCode) {
    ShowStatus("Resolving " + host);
    if (auto literal = platform::CSocketAddress::FromText(host)) {
        address = *literal;
        return true;
    }
    if (!StartGetAddrInfo(host)) {
        FailSocketCall(failureCode, "WSAAsyncGetHostByName", platform::WSAGetLastError());
    }
    // False means that the look-up is under way or that the failure has already been reported and
    // the run cancelled.
    return false;
}

bool CTextEngine::TakeHostAddress(int error, platform::CSocketAddress& address,
                                  int failureCode) {
    // A look-up that succeeds without addresses becomes an error here, so front() below always has
    // an element.
    if (error == 0 && m_hostEntry.all.empty()) error = platform::WSANO_DATA;
    if (error != 0) {
        FailSocketCall(failureCode, "WSAAsyncGetHostByName", error);
        return false;
    }
    address = m_hostEntry.all.front();
    return true;
}

void CTextEngine::FailSocketCall(int code, const char* call, int error) {
    ReportError(code, FormatSocketError(call, error));
    Cancel();
}
