#include "icmp/ping_host.h"

#include "foundation/host_input.h"
#include "foundation/text_compare.h"

CPingHost CPingHost::FromText(const std::string& text) {
    CPingHost host;
    host.m_text = text;
    const std::string lower = LowerCaseText(text);
    const bool self = lower == "me" || lower == "myself";
    // Read as typed: the zone of an IPv6 address names an interface, in its letter case.
    if (const auto address = EchoAddressFromText(self ? "127.0.0.1" : text)) {
        host.m_kind = self ? kSelf : kAddress;
        host.m_address = *address;
        host.m_family = &EchoFamilyOf(*address);
        return host;
    }
    host.m_family = IsIPv6Literal(text) ? &kEchoIPv6 : &kEchoIPv4;
    return host;
}
