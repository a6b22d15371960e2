// CAddressWalk: the addresses a scanning engine walks, IPv4 and IPv6: a range (CAddressRange)
// or the addresses of a hosts-style file (CAddressFile::NextHostAddress), in order. The engine
// owns it; it owns the open file.
#pragma once

#include <string>
#include <string_view>

#include "addresses/address_file.h"
#include "addresses/address_range.h"
#include "platform/socket_address.h"

class CAddressWalk {
public:
    // The walk of a range; anything but kRange leaves the walk as it was.
    CAddressRange::ECheck SetRange(std::string_view first, std::string_view last);
    // The walk of a file; false, leaving the walk as it was, when it cannot be opened.
    bool SetFile(const std::string& path);
    bool FromFile() const { return m_fromFile; }
    const CAddressRange& Range() const { return m_range; }

    // The first address of the walk; false when there is none (a file without addresses).
    bool First(platform::CSocketAddress& address);
    // The address after the one given (the walk's last); false at the end.
    bool Next(platform::CSocketAddress& address);
    // Closes the file.
    void Close() { m_file.Close(); }

private:
    CAddressRange m_range;
    CAddressFile m_file;
    bool m_fromFile = false;
};
