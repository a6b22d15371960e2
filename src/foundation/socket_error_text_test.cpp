#include "foundation/socket_error_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string Heading(const std::string& name, int code) {
    return "Windows Socket Error:\r\nThe function '" + name + "' returned error " +
           std::to_string(code) + " ";
}

TEST(SocketErrorTextTest, EveryCodeWithoutCauseGivesTwoLines) {
    struct SCase {
        int code;
        const char* explanation;
    };
    const SCase cases[] = {
        {10004, "(Interrupted function call)"},
        {10014, "(Bad address)"},
        {10022, "(Invalid argument)"},
        {10024, "(Too many open files)"},
        {10035, "(Resource temporarily unavailable)"},
        {10036, "(Operation now in progress)"},
        {10037, "(Operation already in progress)"},
        {10038, "(Socket operation on non-socket)"},
        {10039, "(Destination address required)"},
        {10040, "(Message too long)"},
        {10041, "(Protocol wrong type for socket)"},
        {10042, "(Bad protocol option)"},
        {10043, "(Protocol not supported)"},
        {10044, "(Socket type not supported)"},
        {10045, "(Operation not supported)"},
        {10046, "(Protocol family not supported)"},
        {10047, "(Address family not supported by protocol family)"},
        {10048, "(Address already in use)"},
        {10049, "(Cannot assign requested address)"},
        {10050, "(Network is down)"},
        {10051, "(Network is unreachable)"},
        {10052, "(Network dropped connection on reset)"},
        {10053, "(Software caused connection abort)"},
        {10054, "(Connection reset by peer)"},
        {10055, "(No buffer space available)"},
        {10056, "(Socket is already connected)"},
        {10057, "(Socket is not connected)"},
        {10058, "(Cannot send after socket shutdown)"},
        {10064, "(Host is down)"},
        {10065, "(No route to host)"},
        {10067, "(Too many processes)"},
        {10091, "(Network subsystem is unavailable)"},
        {10092, "(WINSOCK.DLL version out of range)"},
        {10093, "(Successful WSAStartup() not yet performed)"},
        {10101, "(Graceful shutdown in progress)"},
        {11002, "(Non-authoritative host not found)"},
        {11003, "(This is a non-recoverable error)"},
        {11004, "(Valid name, no data record of requested type)"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(FormatSocketError("send", c.code), Heading("send", c.code) + c.explanation)
            << c.code;
    }
}

TEST(SocketErrorTextTest, CodesWithCauseGiveThreeLines) {
    EXPECT_EQ(FormatSocketError("connect", 10061),
              "Windows Socket Error:\r\n"
              "The function 'connect' returned error 10061 (Connection refused)\r\n"
              "Possible cause: The host does not support the requested function.");
    EXPECT_EQ(FormatSocketError("connect", 10060),
              "Windows Socket Error:\r\n"
              "The function 'connect' returned error 10060 (Connection timed out)\r\n"
              "Possible cause: The host is down, unreachable or does not support the requested "
              "function.");
    EXPECT_EQ(FormatSocketError("WSAAsyncGetHostByName", 11001),
              "Windows Socket Error:\r\n"
              "The function 'WSAAsyncGetHostByName' returned error 11001 (Host not found)\r\n"
              "Possible cause: Host misspelled or not known by your DNS server.");
}

TEST(SocketErrorTextTest, PermissionDeniedHasItsText) {
    EXPECT_EQ(FormatSocketError("socket", 10013),
              "Windows Socket Error:\r\nThe function 'socket' returned error 10013 (Permission "
              "denied)");
}

TEST(SocketErrorTextTest, UnknownCodesAreUndefined) {
    for (const int code : {0, -1, -10061, INT_MIN, INT_MAX, 1, 10000, 10059, 10062, 11000, 11005}) {
        EXPECT_EQ(FormatSocketError("recvfrom", code), Heading("recvfrom", code) + "(Undefined)")
            << code;
    }
    EXPECT_EQ(FormatSocketError("recv", -5),
              "Windows Socket Error:\r\nThe function 'recv' returned error -5 (Undefined)");
}

TEST(SocketErrorTextTest, EmptyFunctionNameLeavesEmptyQuotes) {
    EXPECT_EQ(FormatSocketError("", 10054),
              "Windows Socket Error:\r\nThe function '' returned error 10054 "
              "(Connection reset by peer)");
}

}  // namespace
