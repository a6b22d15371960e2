#include "foundation/hosts_file.h"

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
    if (m_file.IsOpen()) m_file.Write(Line(address, hostName));
}
