#include "tcpquery/tcp_query_completion.h"

#include "foundation/program_trace.h"

CTCPQueryCompletion::CTCPQueryCompletion(IFunctionHost& host, int function, const char* traceName)
    : CTCPSocket(host.Loop()), m_host(host), m_function(function), m_traceName(traceName) {}

void CTCPQueryCompletion::OnFinished() {
    WriteTrace(m_traceName);
    m_host.FinishFunction(m_function);
}
