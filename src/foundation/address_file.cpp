#include "foundation/address_file.h"

#include <filesystem>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kBlanks = " \t";

}  // namespace

bool CAddressFile::Open(const std::string& path) {
    Close();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    m_file.open(path);
    return m_file.is_open();
}

void CAddressFile::Close() {
    if (m_file.is_open()) m_file.close();
    m_file.clear();
}

std::optional<CIPAddress> CAddressFile::NextAddress() {
    std::string line;
    while (m_file.is_open() && std::getline(m_file, line)) {
        if (std::optional<CIPAddress> address = AddressOfLine(line)) return address;
    }
    return std::nullopt;
}

std::optional<CIPAddress> CAddressFile::AddressOfLine(std::string_view line) {
    const std::size_t start = line.find_first_not_of(kWhiteSpace);
    if (start == std::string_view::npos || line[start] == '#') return std::nullopt;
    line.remove_prefix(start);
    line = line.substr(0, line.find('#'));
    line = line.substr(0, line.find_last_not_of(kWhiteSpace) + 1);
    while (!line.empty()) {
        const std::size_t tokenStart = line.find_first_not_of(kBlanks);
        if (tokenStart == std::string_view::npos) break;
        line.remove_prefix(tokenStart);
        const std::string_view token = line.substr(0, line.find_first_of(kBlanks));
        line.remove_prefix(token.size());
        CIPAddress address;
        if (token.find_first_not_of(".0123456789") == std::string_view::npos &&
            address.SetFromText(token)) {
            return address;
        }
    }
    return std::nullopt;
}
