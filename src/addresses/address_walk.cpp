#include "addresses/address_walk.h"

using platform::CSocketAddress;

CAddressRange::ECheck CAddressWalk::SetRange(std::string_view first, std::string_view last) {
    const CAddressRange::ECheck check = m_range.Set(first, last);
    if (check != CAddressRange::kRange) return check;
    m_file.Close();
    m_fromFile = false;
    return check;
}

bool CAddressWalk::SetFile(const std::string& path) {
    CAddressFile opened;
    if (!opened.Open(path)) return false;
    m_file = std::move(opened);
    m_fromFile = true;
    return true;
}

bool CAddressWalk::First(CSocketAddress& address) {
    if (m_fromFile) return Next(address);
    address = m_range.First();
    return true;
}

bool CAddressWalk::Next(CSocketAddress& address) {
    if (!m_fromFile) return m_range.Next(address);
    const std::optional<CSocketAddress> next = m_file.NextHostAddress();
    if (next) address = *next;
    return next.has_value();
}
