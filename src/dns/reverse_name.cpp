#include "dns/reverse_name.h"

#include <cctype>

#include "foundation/text_compare.h"

namespace {

constexpr std::string_view kSuffix = "ip6.arpa";
constexpr std::size_t kNibbles = 32;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

std::string IPv6ReverseName(const CIPv6Bytes& address) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name;
    name.reserve(kNibbles * 2 + kSuffix.size());
    for (auto byte = address.rbegin(); byte != address.rend(); ++byte) {
        name += kDigits[*byte & 0x0F];
        name += '.';
        name += kDigits[*byte >> 4];
        name += '.';
    }
    return name + std::string(kSuffix);
}

std::optional<CIPv6Bytes> IPv6FromReverseName(std::string_view name) {
    if (name.ends_with('.')) name.remove_suffix(1);
    if (name.size() != kNibbles * 2 + kSuffix.size() ||
        !SameTextIgnoringCase(name.substr(kNibbles * 2), kSuffix))
        return std::nullopt;
    CIPv6Bytes address{};
    for (std::size_t nibble = 0; nibble < kNibbles; ++nibble) {
        const int value = HexValue(name[nibble * 2]);
        if (value < 0 || name[nibble * 2 + 1] != '.') return std::nullopt;
        // Nibble 0 is the low half of the last byte.
        std::uint8_t& byte = address[15 - nibble / 2];
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value : byte | value << 4);
    }
    return address;
}
