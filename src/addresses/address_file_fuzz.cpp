// Fuzz target: the address reading rule of hosts-style files on any line. Checks:
// - an IPv4 address found is that of the first token (between blanks and tabs, before any
//   "#", white space off the ends) made only of dots and digits that inet_addr takes, written
//   out here a second way; a line without such a token gives no IPv4 address, and a line with
//   one always gives an address (it, or an IPv6 token before it);
// - 255.255.255.255, which inet_addr cannot tell from a failure, is never found;
// - a comment put at the end, or tabs instead of blanks, change nothing;
// - reading the address's own text back gives the same address.
#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "addresses/address_file.h"
#include "addresses/ip_address.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The rule written out a second way: white space off both ends of the text before the first
// "#" (none when the line starts with one), then the tokens between blanks and tabs.
std::optional<CIPAddress> Expected(std::string_view line) {
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const std::size_t first = line.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
    std::string_view head = line.substr(first);
    head = head.substr(0, head.find('#'));
    head = head.substr(0, head.find_last_not_of(kWhiteSpace) + 1);
    std::size_t at = 0;
    while (at < head.size()) {
        if (head[at] == ' ' || head[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < head.size() && head[end] != ' ' && head[end] != '\t') ++end;
        const std::string token(head.substr(at, end - at));
        in_addr value{};
        if (token.find_first_not_of(".0123456789") == std::string::npos &&
            inet_aton(token.c_str(), &value) && value.s_addr != INADDR_NONE) {
            return CIPAddress::FromNetworkOrder(value.s_addr);
        }
        at = end;
    }
    return std::nullopt;
}

void CheckBothFamilies(std::string_view line, const std::optional<CIPAddress>& dotted) {
    const std::optional<platform::CSocketAddress> address = CAddressFile::HostAddressOfLine(line);
    if (!address) {
        Check(!dotted);
        return;
    }
    if (!address->IsIPv6()) Check(dotted && address->IPv4() == dotted->NetworkOrder());
    Check(address->Text() != "255.255.255.255");
    Check(CAddressFile::HostAddressOfLine(address->Text()) == address);
    Check(CAddressFile::HostAddressOfLine(std::string(line) + " #fd00::1") == address);
    std::string tabs(line);
    std::replace(tabs.begin(), tabs.end(), ' ', '\t');
    Check(CAddressFile::HostAddressOfLine(tabs) == address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    CheckBothFamilies(line, Expected(line));
    return 0;
}
