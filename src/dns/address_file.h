// CAddressFile: the targets of an address-range run read from a file in hosts or lmhosts style,
// one address a line: the first token of a line that is a dotted address counts; comments ("#")
// and lines without such a token are passed over.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "foundation/ip_address.h"

// The address a line gives, when it gives one.
bool AddressFromLine(std::string_view line, CIPAddress& address);

class CAddressFile {
public:
    bool Open(const std::string& path);
    void Close() { m_file.close(); }
    bool IsOpen() const { return m_file.is_open(); }
    // The next address of the file; false at its end.
    bool Next(CIPAddress& address);

private:
    std::ifstream m_file;
};
