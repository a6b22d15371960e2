/*
 * Writes a hosts file: Create opens it and puts the comment header in, and must succeed before
 * Write adds lines that HostsFileLine forms.
 */
#include "dns/hosts_file.h"

#include "foundation/version.h"
#include "platform/local_time.h"

std::string HostsFileLine(std::string_view address, std::string_view hostName) {
    std::string line(address);
    // Only pads: an address of 25 or more characters is kept whole, not cut.
    if (line.size() < 25) line.resize(25, ' ');
    return line + std::string(hostName) + "\n";
}

bool CHostsFile::Create(const std::string& path) {
    if (!m_file.Create(path)) return false;
    m_file.Write("#\n# Hosts File (" + path + ")\n# Generated on " +
                 platform::FormatLocalTime("%A, %B %d, %Y %H:%M:%S") + "\n# By Tarnwick Version " +
                 kTarnwickVersion + "\n#\n");
    return true;
}

void CHostsFile::Write(std::string_view address, std::string_view hostName) {
    m_file.Write(HostsFileLine(address, hostName));
}
