// The socket layer's error codes: the numbers the engines word with
// FormatSocketError (10035 would block, 10061 refused, 11001 host not found...),
// mapped from errno and from the resolver's h_errno, and the last-error value of
// the calling thread.
#pragma once

namespace platform {

constexpr int WSAEINTR = 10004;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

int WSAGetLastError();
void WSASetLastError(int error);

// errno to the socket layer's code. An errno with no counterpart is returned as
// it is: such small numbers never meet a code of the table and read "(Undefined)".
int ErrorFromErrno(int errnoValue);
// h_errno (HOST_NOT_FOUND, TRY_AGAIN, NO_RECOVERY, NO_DATA) to 11001-11004.
int ErrorFromHostError(int hostError);
// The code of a getaddrinfo failure (EAI_...), in the same terms.
int ErrorFromAddrInfoError(int error);

}  // namespace platform
