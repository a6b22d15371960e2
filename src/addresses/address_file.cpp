/*
 * Finds the addresses in a hosts-style file. NextHostAddress reads lines until HostAddressOfLine
 * finds an address in one; that hands each token to the dotted test and then to the IPv6 test,
 * through the FirstToken template. The open stream holds the position between calls, so each call
 * goes on after the line of the last one.
 */
#include "addresses/address_file.h"

#include <filesystem>

#include "addresses/ip_address.h"

using platform::CSocketAddress;

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kBlanks = " \t";

std::optional<CIPAddress> DottedAddress(std::string_view token) {
    CIPAddress address;
    // The characters are tested first because inet_addr also takes hexadecimal parts: "0x0A000001"
    // would otherwise convert to 10.0.0.1.
    if (token.find_first_not_of(".0123456789") != std::string_view::npos ||
        !address.SetFromText(token)) {
        return std::nullopt;
    }
    return address;
}

std::optional<CSocketAddress> IPv6Address(std::string_view token) {
    // The zone is left out of the character test, since an interface name such as "eth0" holds
    // letters that are no hex digits. Without a "%" the whole token is tested.
    const std::string_view digits = token.substr(0, token.find('%'));
    if (digits.find(':') == std::string_view::npos ||
        digits.find_first_not_of(":.0123456789abcdefABCDEF") != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<CSocketAddress> address = CSocketAddress::FromText(token);
    if (!address || !address->IsIPv6()) return std::nullopt;
    return address;
}

// The reading rule of one line (see the header), with the test of a token given.
template <typename Convert>
auto FirstToken(std::string_view line, Convert convert) -> decltype(convert(line)) {
    const std::size_t start = line.find_first_not_of(kWhiteSpace);
    if (start == std::string_view::npos || line[start] == '#') return std::nullopt;
    line.remove_prefix(start);
    line = line.substr(0, line.find('#'));
    // This drops the carriage return of a CRLF file, which is not among kBlanks and would
    // otherwise stay on the last token and spoil it.
    line = line.substr(0, line.find_last_not_of(kWhiteSpace) + 1);
    while (!line.empty()) {
        const std::size_t tokenStart = line.find_first_not_of(kBlanks);
        if (tokenStart == std::string_view::npos) break;
        line.remove_prefix(tokenStart);
        const std::string_view token = line.substr(0, line.find_first_of(kBlanks));
        line.remove_prefix(token.size());
        if (auto address = convert(token)) return address;
    }
    return std::nullopt;
}

}  // namespace

bool CAddressFile::Open(const std::string& path) {
    Close();
    std::error_code error;
    // On Linux a stream can open a folder and fails only when reading, so is_open alone would not
    // tell. With the error code a missing path does not throw here; the open below then fails.
    if (std::filesystem::is_directory(path, error)) return false;
    m_file.open(path);
    return m_file.is_open();
}

void CAddressFile::Close() {
    if (m_file.is_open()) m_file.close();
    m_file.clear();
}

std::optional<CSocketAddress> CAddressFile::NextHostAddress() {
    std::string line;
    while (m_file.is_open() && std::getline(m_file, line)) {
        if (std::optional<CSocketAddress> address = HostAddressOfLine(line)) return address;
    }
    return std::nullopt;
}

std::optional<CSocketAddress> CAddressFile::HostAddressOfLine(std::string_view line) {
    return FirstToken(line, [](std::string_view token) -> std::optional<CSocketAddress> {
        if (const std::optional<CIPAddress> dotted = DottedAddress(token)) {
            return CSocketAddress::FromIPv4(dotted->NetworkOrder(), 0);
        }
        return IPv6Address(token);
    });
}
