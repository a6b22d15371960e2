// CTCPQueryCompletion: a TCP query engine whose completion returns the main window to idle for
// one function (Finger, WhoIs, Quote Of The Day). It keeps the function host it is given, which
// outlives it (the main window owns both).
#pragma once

#include "shell/function_host.h"
#include "tcpquery/tcp_socket.h"

class CTCPQueryCompletion : public CTCPSocket {
public:
    CTCPQueryCompletion(IFunctionHost& host, int function, const char* traceName);
    void OnFinished() override;

private:
    IFunctionHost& m_host;
    int m_function;
    const char* m_traceName;
};
