/*
 * Checks and walks address ranges. Set reads both texts with End, tests the pair and stores it
 * only if it passes; RefusalText words the other results for the user. Next steps a caller's
 * address towards the stored last one, so it counts on a range that Set has taken and on an
 * address within it. IPv4 steps as a whole number, IPv6 only in its last byte.
 */
#include "addresses/address_range.h"

#include <arpa/inet.h>

#include <algorithm>
#include <string>

#include "addresses/ip_address.h"

using platform::CSocketAddress;

namespace {

// The first 15 bytes (30 hex digits) are the /120 of an IPv6 address.
constexpr std::size_t kPrefixBytes = 15;

bool SamePrefix(const CSocketAddress& first, const CSocketAddress& last) {
    const auto a = first.IPv6Bytes();
    const auto b = last.IPv6Bytes();
    // The last byte is left out, as Set compares it to find the order: fd00::1 and fd00::40 agree
    // here, while fd00::1 and fd00::1:0 differ in the fourteenth byte.
    return std::equal(&a[0], &a[0] + kPrefixBytes, &b[0]) && first.ScopeId() == last.ScopeId();
}

// fe80::/10: reachable only on a link, which the zone names.
bool IsLinkLocal(const CSocketAddress& address) {
    // Ten bits count: the first byte and the top two bits of the second. So febf:: passes (0xBF &
    // 0xC0 is 0x80) and fec0:: does not.
    const auto bytes = address.IPv6Bytes();
    return bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
}

// 255.255.255.255, which inet_addr cannot tell from a failure; inet_aton reads the same forms.
bool IsLastIPv4Address(std::string_view text) {
    in_addr address{};
    // inet_aton stops at a null character, so without this test any text after one would be
    // ignored.
    return text.find('\0') == std::string_view::npos &&
           inet_aton(std::string(text).c_str(), &address) != 0 && address.s_addr == INADDR_NONE;
}

}  // namespace

std::optional<CSocketAddress> CAddressRange::End(std::string_view text) {
    CIPAddress ipv4;
    if (ipv4.SetFromText(text)) return CSocketAddress::FromIPv4(ipv4.NetworkOrder(), 0);
    // Tried after SetFromText, which refuses this one address. INADDR_NONE has all bits set and so
    // reads the same in either byte order.
    if (IsLastIPv4Address(text)) return CSocketAddress::FromIPv4(INADDR_NONE, 0);
    std::optional<CSocketAddress> address = CSocketAddress::FromText(text);
    if (!address || !address->IsIPv6()) return std::nullopt;
    return address;
}

CAddressRange::ECheck CAddressRange::Set(std::string_view firstText, std::string_view lastText) {
    const std::optional<CSocketAddress> first = End(firstText);
    std::optional<CSocketAddress> last = End(lastText);
    if (!first || !last) return kNoAddresses;
    if (first->IsIPv6() != last->IsIPv6()) return kMixedFamilies;
    if (!first->IsIPv6()) {
        if (CIPAddress::FromNetworkOrder(first->IPv4()) >
            CIPAddress::FromNetworkOrder(last->IPv4())) {
            return kReversed;
        }
    } else {
        // The last end takes over the first one's zone before the comparison; otherwise
        // "fe80::1%eth0 - fe80::40" would be refused as kTooWide. A zone on the last end alone is
        // not carried back, so that pair does give kTooWide.
        if (last->ScopeId() == 0)
            last = CSocketAddress::FromIPv6(last->IPv6Bytes(), first->ScopeId(), 0);
        if (!SamePrefix(*first, *last)) return kTooWide;
        // Testing the first end is enough, since SamePrefix has just shown that both have the same
        // prefix and zone.
        if (IsLinkLocal(*first) && first->ScopeId() == 0) return kNoZone;
        if (first->IPv6Bytes()[kPrefixBytes] > last->IPv6Bytes()[kPrefixBytes]) return kReversed;
    }
    m_first = *first;
    m_last = *last;
    return kRange;
}

std::string CAddressRange::RefusalText(ECheck check, std::string_view rangeText) {
    std::string text;
    switch (check) {
        case kMixedFamilies:
            text = "The two ends of an address range must both be IPv4 or both be IPv6 addresses:";
            break;
        case kReversed:
            text = "The first address of the range is above its last address:";
            break;
        case kNoZone:
            text =
                "A range of link-local addresses needs the zone of its link, the interface "
                "they are on (such as fe80::1%eth0 - fe80::40), and this one has none:";
            break;
        case kTooWide:
            text =
                "A range of IPv6 addresses must lie within one /120 (at most 256 addresses, "
                "the same but for the last two hex digits, such as fd00::1 - fd00::40):";
            break;
        default:
            text =
                "The address range is neither a range of addresses nor a file that can be "
                "read:";
            break;
    }
    return text + "\r\n" + std::string(rangeText);
}

std::string CAddressRange::Text() const {
    return m_first.Text() + " - " + m_last.Text();
}

bool CAddressRange::Next(CSocketAddress& address) const {
    if (address == m_last) return false;
    if (!address.IsIPv6()) {
        CIPAddress next = CIPAddress::FromNetworkOrder(address.IPv4());
        next.Increment();
        address = CSocketAddress::FromIPv4(next.NetworkOrder(), address.Port());
        return true;
    }
    auto bytes = address.IPv6Bytes();
    // One more would wrap the byte from 0xff to 0 and start the /120 again.
    if (bytes[kPrefixBytes] == 0xff) return false;  // never out of the /120
    ++bytes[kPrefixBytes];
    address = CSocketAddress::FromIPv6(bytes, address.ScopeId(), address.Port());
    return true;
}
