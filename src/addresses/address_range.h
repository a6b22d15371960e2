// CAddressRange: the addresses a NetScanner range names, IPv4 or IPv6, and the step from one
// to the next. An IPv4 range is what it always was: both ends by the rules of inet_addr
// (CIPAddress), walked as 32-bit numbers. An IPv6 range must be short: both ends within one
// /120 (the same first 30 hex digits, and the same zone), so that it holds at most 256
// addresses; "fd00::1 - fd00::40" is a range, "fd00::1 - fd00::1:0" is refused, as a wider
// range (a /64 holds 2^64 addresses) is no scan.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/socket_address.h"

class CAddressRange {
public:
    enum ECheck {
        kRange,          // taken
        kNoAddresses,    // an end that is no address
        kMixedFamilies,  // an IPv4 end and an IPv6 end
        kReversed,       // the first address is above the last
        kTooWide,        // IPv6 ends in different /120s or zones
        kNoZone,         // link-local IPv6 ends without the zone of their link
    };

    // One end of a range: an IPv4 address by the rules of CIPAddress::SetFromText (and
    // 255.255.255.255, which a range may end with), or an
    // IPv6 address with or without brackets and a zone index ("fe80::1%eth0"); none else.
    static std::optional<platform::CSocketAddress> End(std::string_view text);

    // Takes the two ends; a zone given on the first end only counts for the last too. The
    // range stays as it was unless the result is kRange.
    ECheck Set(std::string_view firstText, std::string_view lastText);
    // What the launcher tells of a refused range, given as rangeText.
    static std::string RefusalText(ECheck check, std::string_view rangeText);

    const platform::CSocketAddress& First() const { return m_first; }
    const platform::CSocketAddress& Last() const { return m_last; }
    // "first - last": IPv4 ends as "%d.%d.%d.%d", IPv6 ends in their shortest text.
    std::string Text() const;
    // Steps the address (one of the range) to the next; false, unchanged, at the last.
    bool Next(platform::CSocketAddress& address) const;

private:
    platform::CSocketAddress m_first;
    platform::CSocketAddress m_last;
};
