// CTCPQueryGroup: the functions Finger and Quote Of The Day of the main window: their pages,
// their engines (the completions CFinger and CQuoteOfDay on CTCPSocket) and their launchers,
// which run when Go is pressed on their tabs; and what the text query groups share (WhoIs has a
// group of its own, CWhoIsGroup).
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engines; the trace names are string literals.
#pragma once

#include <memory>
#include <string>

#include "foundation/program_trace.h"
#include "shell/function_host.h"
#include "tcpquery/finger_page.h"
#include "tcpquery/host_port.h"
#include "tcpquery/quote_of_day_page.h"
#include "tcpquery/tcp_socket.h"

// A TCP query engine whose completion returns the main window to idle for one function. It keeps
// the function host it is given, which outlives it (the main window owns both).
template <typename TSocket = CTCPSocket>
class CTCPQueryCompletion : public TSocket {
public:
    CTCPQueryCompletion(IFunctionHost& host, int function, const char* traceName)
        : TSocket(host.Loop()), m_host(host), m_function(function), m_traceName(traceName) {}
    void OnFinished() override {
        WriteTrace(m_traceName);
        m_host.FinishFunction(m_function);
    }

private:
    IFunctionHost& m_host;
    int m_function;
    const char* m_traceName;
};

// Hands a text query engine of the host's function its outputs and parameters, opens its files,
// then Reset and Go; `continues`: the run goes on from another engine's run of the function,
// whose files keep what it wrote.
void StartTextQuery(IFunctionHost& host, CTCPSocket& engine, int function, const char* title,
                    const CHostPort& target, std::string request, std::string firewall,
                    bool clearOutput, bool continues = false);

// False, with the message, for a host text that names no host and port (host_port.h).
bool HostPortValid(IFunctionHost& host, const CHostPort& target);

class CFinger : public CTCPQueryCompletion<> {
public:
    explicit CFinger(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kFinger, "CTarnwickDlg::CFinger::OnFinished()") {
    }
};

class CQuoteOfDay : public CTCPQueryCompletion<> {
public:
    explicit CQuoteOfDay(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kQuoteOfDay,
                              "CTarnwickDlg::CQuoteOfDay::OnFinished()") {}
};

class CTCPQueryGroup : public CFunctionGroup {
public:
    explicit CTCPQueryGroup(IFunctionHost& host);

    CFingerPage& FingerPage() { return m_fingerPage; }
    CQuoteOfDayPage& QuoteOfDayPage() { return m_quoteOfDayPage; }

    // The launchers.
    void Finger();
    void QuoteOfDay();

private:
    IFunctionHost& m_host;
    CFingerPage m_fingerPage;
    CQuoteOfDayPage m_quoteOfDayPage;
    CFinger m_finger;
    CQuoteOfDay m_quoteOfDay;
};
