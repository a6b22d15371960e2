/*
 * Ties a TCP query engine to one function of the host: StartTextQuery sets the engine up and
 * starts its run, and OnFinished traces the end and reports the function finished.
 */
#include "tcpquery/tcp_query_completion.h"

#include "foundation/program_trace.h"
#include "tcpquery/host_port.h"

// Keeps the pointer, not a copy of the name, so traceName must outlive the engine.
CTCPQueryCompletion::CTCPQueryCompletion(IFunctionHost& host, int function, const char* traceName)
    : CTCPSocket(host.Loop()), m_host(host), m_function(function), m_traceName(traceName) {}

void CTCPQueryCompletion::OnFinished() {
    WriteTrace(m_traceName);
    m_host.FinishFunction(m_function);
}

void StartTextQuery(IFunctionHost& host, CTCPSocket& engine, int function, const char* title,
                    const CHostPort& target, std::string request, std::string firewall,
                    bool clearOutput) {
    engine.SetStatusWindow(host.StatusLine());
    engine.SetOutputPane(host.Outputs(function).pane);
    engine.SetQuiet(false);
    engine.SetTitle(title);
    engine.SetHostName(target.host);
    engine.SetPort(target.port);
    engine.SetQuery(std::move(request));
    engine.SetFirewall(std::move(firewall));
    engine.SetClearOutput(clearOutput);
    engine.StartRun(host.FileSwitches(), title, title);
}
