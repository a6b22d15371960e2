#include "netscan/reply_text.h"

void AppendPrintableReply(std::string& response, bool& hexRun,
                          std::span<const std::uint8_t> chunk) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (response.empty()) hexRun = false;
    for (const std::uint8_t byte : chunk) {
        if (byte >= 0x20 && byte <= 0x7E) {
            if (hexRun) response += ' ';
            response += static_cast<char>(byte);
            hexRun = false;
        } else if (byte == 0x0A) {
            response += "<LF>";
        } else if (byte == 0x0D) {
            response += "<CR>";
        } else {
            if (!hexRun) response += "'0x";
            response += kHex[byte >> 4];
            response += kHex[byte & 0x0F];
            hexRun = true;
        }
    }
}
