#include "foundation/socket_error_text.h"

#include <array>

namespace {

struct SSocketErrorText {
    int code;
    const char* explanation;
    const char* cause;  // with its leading line end; empty for most codes
};

// 10013 (EACCES on this system: a raw socket without CAP_NET_RAW, a broadcast without
// SO_BROADCAST) has its text here too, where it would otherwise read "(Undefined)".
constexpr std::array<SSocketErrorText, 42> kSocketErrorTexts{{
    {10004, "(Interrupted function call)", ""},
    {10013, "(Permission denied)", ""},
    {10014, "(Bad address)", ""},
    {10022, "(Invalid argument)", ""},
    {10024, "(Too many open files)", ""},
    {10035, "(Resource temporarily unavailable)", ""},
    {10036, "(Operation now in progress)", ""},
    {10037, "(Operation already in progress)", ""},
    {10038, "(Socket operation on non-socket)", ""},
    {10039, "(Destination address required)", ""},
    {10040, "(Message too long)", ""},
    {10041, "(Protocol wrong type for socket)", ""},
    {10042, "(Bad protocol option)", ""},
    {10043, "(Protocol not supported)", ""},
    {10044, "(Socket type not supported)", ""},
    {10045, "(Operation not supported)", ""},
    {10046, "(Protocol family not supported)", ""},
    {10047, "(Address family not supported by protocol family)", ""},
    {10048, "(Address already in use)", ""},
    {10049, "(Cannot assign requested address)", ""},
    {10050, "(Network is down)", ""},
    {10051, "(Network is unreachable)", ""},
    {10052, "(Network dropped connection on reset)", ""},
    {10053, "(Software caused connection abort)", ""},
    {10054, "(Connection reset by peer)", ""},
    {10055, "(No buffer space available)", ""},
    {10056, "(Socket is already connected)", ""},
    {10057, "(Socket is not connected)", ""},
    {10058, "(Cannot send after socket shutdown)", ""},
    {10060, "(Connection timed out)",
     "\r\nPossible cause: The host is down, unreachable or does not support the requested "
     "function."},
    {10061, "(Connection refused)",
     "\r\nPossible cause: The host does not support the requested function."},
    {10064, "(Host is down)", ""},
    {10065, "(No route to host)", ""},
    {10067, "(Too many processes)", ""},
    {10091, "(Network subsystem is unavailable)", ""},
    {10092, "(WINSOCK.DLL version out of range)", ""},
    {10093, "(Successful WSAStartup() not yet performed)", ""},
    {10101, "(Graceful shutdown in progress)", ""},
    {11001, "(Host not found)",
     "\r\nPossible cause: Host misspelled or not known by your DNS server."},
    {11002, "(Non-authoritative host not found)", ""},
    {11003, "(This is a non-recoverable error)", ""},
    {11004, "(Valid name, no data record of requested type)", ""},
}};

const SSocketErrorText* FindSocketErrorText(int code) {
    for (const SSocketErrorText& entry : kSocketErrorTexts) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

std::string FormatSocketErrorLine(std::string_view functionName, int errorCode) {
    std::string line = "The function '";
    line += functionName;
    line += "' returned error ";
    line += std::to_string(errorCode);
    line += ' ';
    const SSocketErrorText* entry = FindSocketErrorText(errorCode);
    line += entry == nullptr ? "(Undefined)" : entry->explanation;
    return line;
}

std::string FormatSocketError(std::string_view functionName, int errorCode) {
    std::string message =
        "Windows Socket Error:\r\n" + FormatSocketErrorLine(functionName, errorCode);
    if (const SSocketErrorText* entry = FindSocketErrorText(errorCode)) message += entry->cause;
    return message;
}
