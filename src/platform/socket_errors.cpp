/*
 * Stores a last-error value and translates errno, h_errno and getaddrinfo failures into one set of
 * WSA codes. The translators only return a code; a caller that wants it remembered passes it to
 * WSASetLastError itself.
 */
#include "platform/socket_errors.h"

#include <netdb.h>

#include <cerrno>

namespace platform {

namespace {
// One value per thread, so a failure on one thread does not overwrite another's. It keeps its
// value until the next WSASetLastError, whatever succeeds in between.
thread_local int t_lastError = 0;

struct ErrnoCode {
    int errnoValue;
    int code;
};

// Several errno values share a code, so the mapping cannot be reversed: EAGAIN and EINPROGRESS
// both give 10035, EMFILE and ENFILE both give 10024.
constexpr ErrnoCode kErrnoCodes[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},
    {EPERM, 10013},        {EFAULT, 10014},          {EINVAL, 10022},
    {EMFILE, 10024},       {ENFILE, 10024},          {EAGAIN, 10035},
    {EINPROGRESS, 10035},  {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},
    {ECONNRESET, 10054},   {ENOBUFS, 10055},         {ENOMEM, 10055},
    {EISCONN, 10056},      {ENOTCONN, 10057},        {ESHUTDOWN, 10058},
    {EPIPE, 10058},        {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},
    {EHOSTDOWN, 10064},    {EHOSTUNREACH, 10065},
};
}  // namespace

int WSAGetLastError() {
    return t_lastError;
}
void WSASetLastError(int error) {
    t_lastError = error;
}

int ErrorFromErrno(int errnoValue) {
    for (const ErrnoCode& entry : kErrnoCodes) {
        if (entry.errnoValue == errnoValue) return entry.code;
    }
    return errnoValue;
}

int ErrorFromAddrInfoError(int error) {
    switch (error) {
        case EAI_AGAIN:
            return WSATRY_AGAIN;
        case EAI_NONAME:
            return WSAHOST_NOT_FOUND;
        case EAI_NODATA:
        case EAI_ADDRFAMILY:
            return WSANO_DATA;
        case EAI_MEMORY:
            return WSAENOBUFS;
        // EAI_SYSTEM ends up here too; the errno behind it is not consulted.
        default:
            return WSANO_RECOVERY;
    }
}

int ErrorFromHostError(int hostError) {
    switch (hostError) {
        case HOST_NOT_FOUND:
            return WSAHOST_NOT_FOUND;
        case TRY_AGAIN:
            return WSATRY_AGAIN;
        case NO_RECOVERY:
            return WSANO_RECOVERY;
        // Covers NO_DATA as well as values not listed above.
        default:
            return WSANO_DATA;
    }
}

}  // namespace platform
