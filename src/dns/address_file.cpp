/*
 * Gives out the addresses of a text file one by one: Next takes lines from the stream until
 * AddressFromLine accepts one or the file ends.
 */
#include "dns/address_file.h"

namespace {
constexpr std::string_view kBlanks = " \t";
}

bool AddressFromLine(std::string_view line, CIPAddress& address) {
    if (line.ends_with('\r')) line.remove_suffix(1);  // a file written with CR LF line ends
    std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || line[first] == '#') return false;
    // Drops a trailing comment. Without a "#" the length comes from npos and exceeds the line, so
    // substr takes all that is left.
    line = line.substr(first, line.find('#', first) - first);
    while (!line.empty()) {
        std::size_t end = line.find_first_of(kBlanks);
        std::string_view token = line.substr(0, end);
        // Host names are sorted out by their characters before SetFromText is tried, so an address
        // counts even behind a name.
        if (!token.empty() && token.find_first_not_of(".0123456789") == std::string_view::npos &&
            address.SetFromText(token))
            return true;
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + 1);
    }
    return false;
}

bool CAddressFile::Open(const std::string& path) {
    m_file.close();
    m_file.clear();
    m_file.open(path);
    return m_file.is_open();
}

bool CAddressFile::Next(CIPAddress& address) {
    for (std::string line; std::getline(m_file, line);) {
        if (AddressFromLine(line, address)) return true;
    }
    return false;
}
