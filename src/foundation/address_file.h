// CAddressFile: the addresses of a hosts or lmhosts style file, as the scanning
// engines walk them: line by line, the first token of each line that is a
// dotted address. Comments ("#" to the end of the line), empty lines and lines
// without an address are skipped.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ip_address.h"

class CAddressFile {
public:
    // Opens the file for reading; false when it cannot be opened or is a folder.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file.is_open(); }

    // The address of the next line that has one; none at the end of the file.
    std::optional<CIPAddress> NextAddress();

    // The reading rule for one line: leading white space trimmed; an empty line
    // or one that begins with "#" has none; the line is cut at its first "#" and
    // trailing white space trimmed; of the tokens between blanks and tabs the
    // first that holds only ".0123456789" and converts as inet_addr converts is
    // the address.
    static std::optional<CIPAddress> AddressOfLine(std::string_view line);

private:
    std::ifstream m_file;
};
