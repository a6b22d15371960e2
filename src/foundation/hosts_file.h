// CHostsFile: the hosts file a ping or resolve scan can generate: five header
// lines, then one line per host whose name was found, the address padded with
// blanks to 25 characters and the name. Lines end as text files end on this
// platform ("\n"), so the file serves as a hosts file here.
#pragma once

#include <string>
#include <string_view>

#include "platform/exclusive_file.h"

class CHostsFile {
public:
    // Creates (empties) the file and writes its header; false when it cannot be
    // created. The header names the file as it was given.
    bool Create(const std::string& path);
    // Appends the line of one named host.
    void AddHost(std::string_view address, std::string_view hostName);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }

private:
    platform::CExclusiveFile m_file;
};
