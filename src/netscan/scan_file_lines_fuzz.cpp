// Fuzz target: the port reading rule on any line. Checks:
// - a port is always one that can be probed (1 to 65535);
// - it is written in the line before any "#" as a token of digits (leading zeros allowed)
//   between blanks, tabs or "/", and what follows it, blanks skipped, is no "/" or "/tcp";
// - a name in front, a comment at the end, or tabs instead of blanks change nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "netscan/scan_file_lines.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '/';
}

// The port stands in the head as a whole token of digits that is not followed by another
// protocol than TCP.
bool WrittenAsTcpPort(std::string_view head, std::uint32_t port) {
    const std::string digits = std::to_string(port);
    for (std::size_t at = head.find(digits); at != std::string_view::npos;
         at = head.find(digits, at + 1)) {
        std::size_t start = at;
        while (start > 0 && head[start - 1] == '0') --start;
        std::size_t end = at + digits.size();
        if (start > 0 && !IsDelimiter(head[start - 1])) continue;
        if (end < head.size() && !IsDelimiter(head[end]) && head[end] != '\r') continue;
        std::string_view rest = head.substr(end);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with('/') || rest.starts_with("/tcp")) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto port = PortFromLine(line);
    if (port) {
        Check(*port >= 1 && *port <= 65535);
        Check(WrittenAsTcpPort(line.substr(0, line.find('#')), *port));
    }
    Check(PortFromLine("name " + std::string(line)) == port);
    Check(PortFromLine(std::string(line) + " # 7/tcp") == port);
    std::string tabs(line);
    std::replace(tabs.begin(), tabs.end(), ' ', '\t');
    Check(PortFromLine(tabs) == port);
    return 0;
}
