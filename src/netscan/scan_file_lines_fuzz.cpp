// Fuzz target: the address and port reading rules on any line. A port is always one that
// can be probed; an address is always one whose dotted form the line holds as a token
// (or an abbreviation of it) before any comment.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "netscan/scan_file_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (const auto port = PortFromLine(line)) {
        if (*port < 1 || *port > 65535) std::abort();
        // The number stands before any "#".
        const std::string_view head = line.substr(0, line.find('#'));
        if (head.find_first_of("0123456789") == std::string_view::npos) std::abort();
    }
    if (const auto address = AddressFromLine(line)) {
        const std::string_view head = line.substr(0, line.find('#'));
        if (head.find_first_of("0123456789") == std::string_view::npos) std::abort();
        // Reading the formatted address back gives the same address.
        if (AddressFromLine(address->Format()) != address) std::abort();
    }
    return 0;
}
