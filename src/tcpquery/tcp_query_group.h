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
#include "tcpquery/tcp_query_completion.h"
#include "tcpquery/tcp_socket.h"
#include "tcpquery/whois_function.h"

class CFinger : public CTCPQueryCompletion {
public:
    explicit CFinger(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kFinger, "CTarnwickDlg::CFinger::OnFinished()") {
    }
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
    CWhoIsPage& WhoIsPage() { return m_whoIs.Page(); }
    CQuoteOfDayPage& QuoteOfDayPage() { return m_quoteOfDayPage; }

    // The launchers.
    void Finger();
    void QuoteOfDay();

private:
    IFunctionHost& m_host;
    CFingerPage m_fingerPage;
    CQuoteOfDayPage m_quoteOfDayPage;
    CFinger m_finger;
    CWhoIsFunction m_whoIs;
    CQuoteOfDay m_quoteOfDay;
};
