// CTCPQueryCompletion: a TCP query engine whose completion returns the main window to idle for
// one function (Finger, WhoIs, Quote Of The Day), and how such an engine is started. It keeps the
// function host it is given, which outlives it (the main window owns both).
#pragma once

#include <string>

#include "shell/function_host.h"
#include "tcpquery/tcp_socket.h"

struct CHostPort;

// Hands a text query engine of the host's function its outputs and parameters, opens its files,
// then Reset and Go.
void StartTextQuery(IFunctionHost& host, CTCPSocket& engine, int function, const char* title,
                    const CHostPort& target, std::string request, std::string firewall,
                    bool clearOutput);

class CTCPQueryCompletion : public CTCPSocket {
public:
    CTCPQueryCompletion(IFunctionHost& host, int function, const char* traceName);
    void OnFinished() override;

private:
    IFunctionHost& m_host;
    int m_function;
    const char* m_traceName;
};
