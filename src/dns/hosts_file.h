// CHostsFile: the hosts file an address-range run can generate, a header of five comment lines
// and then one line per address whose host name was found, "%-25s%s".
#pragma once

#include <string>
#include <string_view>

#include "platform/exclusive_file.h"

class CHostsFile {
public:
    // Creates the file anew and writes its header; false when it cannot be created.
    bool Create(const std::string& path);
    void Write(std::string_view address, std::string_view hostName);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }

private:
    platform::CExclusiveFile m_file;
};

// The "%-25s%s" line of an address and its host name, with its line end.
std::string HostsFileLine(std::string_view address, std::string_view hostName);
