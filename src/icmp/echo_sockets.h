// CEchoSockets: the ICMP sockets of one run of the echo engine, at most one per family
// (kEchoIPv4, kEchoIPv6). A run opens the socket of a family when its first target of that
// family comes, so a ping range over an address file that lists IPv4 and IPv6 addresses holds
// two; the hidden window here takes the notifications of both and hands each to the owner
// with the family of its socket. The engine (CICMPSocket) owns this and closes the sockets
// when its run ends; notifications of a closed socket are dropped.
#pragma once

#include "icmp/echo_family.h"
#include "platform/socket_layer.h"
#include "platform/window.h"

// Why a socket could not be opened: the engine's failure number, the call and its error.
struct CEchoSocketFailure {
    int failure = 0;  // failure_code::echo::kSocket for the socket call, else the caller's code
    const char* call = "";
    int error = 0;
};

class IEchoSocketsOwner {
public:
    // A notification of the family's socket (FD_READ or FD_WRITE, and its error).
    virtual void OnEchoSelect(const CEchoFamily& family, long event, int error) = 0;

protected:
    ~IEchoSocketsOwner() = default;
};

class CEchoSockets : public platform::CWindow {
public:
    CEchoSockets(platform::CEventLoop& loop, IEchoSocketsOwner& owner);
    ~CEchoSockets() override;

    // The family's socket, opened with its notifications asked for unless it is open
    // already; INVALID_SOCKET when it cannot be, with the failure ("socket":
    // failure_code::echo::kSocket, "WSAAsyncSelect": selectFailure).
    platform::SOCKET Open(const CEchoFamily& family, int selectFailure,
                          CEchoSocketFailure& failure);
    // The family's socket if it is open, else INVALID_SOCKET.
    platform::SOCKET Of(const CEchoFamily& family) const;
    void CloseAll();

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    platform::SOCKET& Slot(const CEchoFamily& family);

    // Not owned: the engine that owns these sockets and outlives them.
    IEchoSocketsOwner& m_owner;
    platform::SOCKET m_ipv4 = platform::INVALID_SOCKET;
    platform::SOCKET m_ipv6 = platform::INVALID_SOCKET;
};
