// CAddressFile: the addresses of a hosts or lmhosts style file, as the scanning
// engines walk them: line by line, the first token of each line that is a
// dotted address or an IPv6 address.
// Comments ("#" to the end of the line), empty lines and lines without an
// address are skipped.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/socket_address.h"

class CAddressFile {
public:
    // Opens the file for reading; false when it cannot be opened or is a folder.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file.is_open(); }

    // The address of the next line that has one; none at the end of the file.
    std::optional<platform::CSocketAddress> NextHostAddress();

    // The reading rule for one line: leading white space trimmed; an empty line
    // or one that begins with "#" has none; the line is cut at its first "#" and
    // trailing white space trimmed; of the tokens between blanks and tabs the
    // first that is an address is the address: a dotted one holds only
    // ".0123456789" and converts as inet_addr converts; an IPv6 one holds a ":"
    // and only hex digits, ":" and "." (then maybe "%" and a zone) and converts
    // as an IPv6 address ("fd00::1", "::ffff:10.0.0.1", "fe80::1%eth0").
    static std::optional<platform::CSocketAddress> HostAddressOfLine(std::string_view line);

private:
    std::ifstream m_file;
};
