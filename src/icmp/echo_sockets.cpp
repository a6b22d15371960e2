#include "icmp/echo_sockets.h"

#include <sys/socket.h>

#include "foundation/engine_frame.h"
#include "foundation/failure_codes.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"

using namespace platform;

CEchoSockets::CEchoSockets(CEventLoop& loop, IEchoSocketsOwner& owner)
    : CWindow(loop, "Echo Sockets Window"), m_owner(owner) {}

CEchoSockets::~CEchoSockets() {
    CloseAll();
}

SOCKET& CEchoSockets::Slot(const CEchoFamily& family) {
    return &family == &kEchoIPv6 ? m_ipv6 : m_ipv4;
}

SOCKET CEchoSockets::Of(const CEchoFamily& family) const {
    return &family == &kEchoIPv6 ? m_ipv6 : m_ipv4;
}

SOCKET CEchoSockets::Open(const CEchoFamily& family, int selectFailure,
                          CEchoSocketFailure& failure) {
    SOCKET& socket = Slot(family);
    if (socket != INVALID_SOCKET) return socket;
    CSocketLayer& sockets = Loop().Sockets();
    const SOCKET opened = sockets.Socket(family.family, SOCK_RAW, family.protocol);
    if (opened == INVALID_SOCKET) {
        failure = {failure_code::echo::kSocket, "socket", WSAGetLastError()};
        return INVALID_SOCKET;
    }
    if (sockets.AsyncSelect(opened, Handle(), WM_ENGINE_SELECT, FD_READ | FD_WRITE) ==
        SOCKET_ERROR) {
        failure = {selectFailure, "WSAAsyncSelect", WSAGetLastError()};
        sockets.CloseSocket(opened);
        return INVALID_SOCKET;
    }
    socket = opened;
    return socket;
}

void CEchoSockets::CloseAll() {
    for (SOCKET* socket : {&m_ipv4, &m_ipv6}) {
        if (*socket != INVALID_SOCKET) Loop().Sockets().CloseSocket(*socket);
        *socket = INVALID_SOCKET;
    }
}

LRESULT CEchoSockets::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ENGINE_SELECT) return 0;
    const SOCKET socket = static_cast<SOCKET>(wParam);
    if (socket == INVALID_SOCKET) return 0;
    if (socket == m_ipv4) m_owner.OnEchoSelect(kEchoIPv4, SelectEvent(lParam), SelectError(lParam));
    if (socket == m_ipv6) m_owner.OnEchoSelect(kEchoIPv6, SelectEvent(lParam), SelectError(lParam));
    return 0;
}
