// CHostsFile: the hosts file a NetScanner ping or resolve scan can generate:
// five header lines, then one line per address whose host name the scan found, in the
// layout of /etc/hosts. Lines end with "\n", the line end of this platform's text files.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/exclusive_file.h"

class CHostsFile {
public:
    // Creates (empties) the file and writes the header with the path as it was given and
    // the current local time. False when the file cannot be created.
    bool Create(const std::string& path);
    // Appends "%-25s%s": the address padded to 25 characters, then the host name; an IPv6
    // address of 25 characters or more is followed by one blank. A name with a blank or a
    // control character (which would make aliases or lines of its own) is left out.
    void AddHost(std::string_view address, std::string_view hostName);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }

    // One host's line: "%-25s%s" (with the blank above) and the line end.
    static std::string Line(std::string_view address, std::string_view hostName);
    // The header lines for the path and the local time of when.
    static std::string Header(std::string_view path, std::time_t when);

private:
    platform::CExclusiveFile m_file;
};
