// Fuzz target: the port reading rule on any line. A port is always one that can be probed,
// and its number stands before any comment.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "netscan/scan_file_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (const auto port = PortFromLine(line)) {
        if (*port < 1 || *port > 65535) std::abort();
        const std::string_view head = line.substr(0, line.find('#'));
        if (head.find_first_of("0123456789") == std::string_view::npos) std::abort();
    }
    return 0;
}
