#include "foundation/hosts_file.h"

#include <algorithm>
#include <ctime>

#include "foundation/version.h"
#include "platform/local_time.h"

std::string CHostsFile::Header(std::string_view path, std::time_t when) {
    std::string header = "#\n# Hosts File (";
    header += path;
    header += ")\n# Generated on ";
    header += platform::FormatLocalTime("%A, %B %d, %Y %H:%M:%S", when);
    header += "\n# By Tarnwick Version ";
    header += kTarnwickVersion;
    header += "\n#\n";
    return header;
}

bool CHostsFile::Create(const std::string& path) {
    if (!m_file.Create(path)) return false;
    m_file.Write(Header(path, std::time(nullptr)));
    return true;
}

std::string CHostsFile::Line(std::string_view address, std::string_view hostName) {
    std::string line(address);
    if (line.size() < 25) line.resize(25, ' ');
    // An IPv6 address may fill the column: one blank still parts it from the name.
    if (line.size() == address.size() && address.find(':') != std::string_view::npos) line += ' ';
    line += hostName;
    line += '\n';
    return line;
}

void CHostsFile::AddHost(std::string_view address, std::string_view hostName) {
    // A blank or a control character (a line end from a hostile name server) would make
    // aliases or lines of its own: such a name is left out.
    const bool writable =
        !hostName.empty() && std::none_of(hostName.begin(), hostName.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7F;
        });
    if (m_file.IsOpen() && writable) m_file.Write(Line(address, hostName));
}
