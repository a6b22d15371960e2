// CTCPQueryGroup: the functions Finger, WhoIs and Quote Of The Day of the main window: their
// pages, their engines (the completions CFinger, CWhoIs and CQuoteOfDay on
// CTCPSocket) and their launchers, which run when Go is pressed on their tabs.
#pragma once

#include <memory>
#include <string>

#include "shell/function_host.h"
#include "tcpquery/finger_page.h"
#include "tcpquery/host_port.h"
#include "tcpquery/quote_of_day_page.h"
#include "tcpquery/tcp_socket.h"
#include "tcpquery/whois_page.h"

// A TCP query engine whose completion returns the main window to idle for one function.
class CTCPQueryCompletion : public CTCPSocket {
public:
    CTCPQueryCompletion(IFunctionHost& host, int function, const char* traceName);
    void OnFinished() override;

private:
    IFunctionHost& m_host;
    int m_function;
    const char* m_traceName;
};

class CFinger : public CTCPQueryCompletion {
public:
    explicit CFinger(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kFinger, "CTarnwickDlg::CFinger::OnFinished()") {
    }
};

class CWhoIs : public CTCPQueryCompletion {
public:
    explicit CWhoIs(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kWhoIs, "CTarnwickDlg::CWhoIs::OnFinished()") {}
};

class CQuoteOfDay : public CTCPQueryCompletion {
public:
    explicit CQuoteOfDay(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kQuoteOfDay,
                              "CTarnwickDlg::CQuoteOfDay::OnFinished()") {}
};

class CTCPQueryGroup : public CFunctionGroup {
public:
    explicit CTCPQueryGroup(IFunctionHost& host);

    CFingerPage& FingerPage() { return m_fingerPage; }
    CWhoIsPage& WhoIsPage() { return m_whoIsPage; }
    CQuoteOfDayPage& QuoteOfDayPage() { return m_quoteOfDayPage; }

    // The launchers.
    void Finger();
    void WhoIs();
    void QuoteOfDay();

private:
    // False, with the message, for a host text that names no host and port (host_port.h).
    bool HostPortValid(const CHostPort& target);
    // Hands the engine its outputs and parameters, opens its files, then Reset and Go.
    void Start(CTCPSocket& engine, int function, const char* title, const CHostPort& target,
               std::string request, std::string firewall, bool clearOutput);

    IFunctionHost& m_host;
    CFingerPage m_fingerPage;
    CWhoIsPage m_whoIsPage;
    CQuoteOfDayPage m_quoteOfDayPage;
    CFinger m_finger;
    CWhoIs m_whoIs;
    CQuoteOfDay m_quoteOfDay;
};
