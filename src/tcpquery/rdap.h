// CRdap: the RDAP client of the WhoIs function: one lookup over HTTPS (GET with "Accept:
// application/rdap+json" and "Connection: close"), through a TLS session on its own
// non-blocking socket whose server certificate and name are checked against the system's trust
// store. The answer is read whole (at most kMostAnswer bytes), then shown as readable text
// (RdapText), headed by the address asked ("[RDAP https://rdap.example/domain/x.test]"); the raw
// answer goes to the trace file as it arrives. Redirects to https addresses are followed in the
// same run, at most kMostRedirects and none to an address asked before. A 404 is shown as "no
// such object", not as a failure. Each request has the time-out given.
//
// Failures go through ReportError and stay as the last error code (failure_code::tcp_query): 1 to
// 10 as for the other text services, 11 the time-out, 12 the TLS session, 13 an answer that is no
// HTTP response, an HTTP error other than 404, a redirect that cannot be followed, or JSON that
// cannot be read. Every run ends with one call of OnFinished.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/text_engine.h"
#include "platform/socket_transport.h"
#include "tcpquery/https_url.h"

class CRdap : public CTextEngine {
public:
    static constexpr std::size_t kMostAnswer = 8 * 1024 * 1024;
    static constexpr int kMostRedirects = 5;

    explicit CRdap(platform::CEventLoop& loop);

    void SetTitle(std::string title) { m_title = std::move(title); }
    void SetQuery(std::string query) { m_query = std::move(query); }
    void SetUrl(CHttpsUrl url) { m_start = std::move(url); }
    void SetTimeout(int seconds);
    void SetClearOutput(bool clear) { m_clearOutput = clear; }
    void SetQuiet(bool quiet) { SetQuietFlag(quiet); }

    // The object of the last answer shown as JSON on one line (empty when there was none).
    const std::string& AnswerJson() const { return m_json; }

    void Reset() override;
    void Go() override;
    void Cancel() override;

protected:
    std::string ReportTitle() const override { return m_title; }
    // "Query: ...", "Server: https://..." and an empty line.
    std::string ParameterLines() const override;
    void OnSelect(long event, int error) override;
    void OnGetHostByName(int error) override;
    void OnTimer(platform::UINT id) override;

private:
    void Request(const CHttpsUrl& url);
    void OpenSocket();
    bool ContinueTls();
    void SendRequest();
    void Receive();
    // The whole answer is in: shown, followed, or a failure.
    void OnAnswer();
    void Fail(int code, const std::string& text);
    void CloseConnection();

    std::string m_title;
    std::string m_query;
    CHttpsUrl m_start;
    CHttpsUrl m_url;  // the address of the request in progress
    platform::UINT m_timeoutMs = 15000;
    bool m_clearOutput = false;

    std::set<std::string> m_asked;  // the addresses of this run's requests
    platform::CSocketAddress m_peer;
    platform::CSocketTransport m_transport;
    std::string m_outgoing;
    std::string m_answer;
    std::string m_json;
};
