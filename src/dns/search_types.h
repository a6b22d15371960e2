// The search types of the name-service engine: the 19 texts of the NSLookUp page's list, in the
// order the page stores as an index, with the DNS query type each asks for. The mnemonic of a type
// (its text up to the first blank) also names record types when replies are shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct CSearchType {
    std::string_view text;
    std::uint16_t code;  // 0: no query type (the platform resolver)
};

inline constexpr std::string_view kGetHostByX = "Use Winsock Function GetHostByX";

inline constexpr std::array<CSearchType, 19> kSearchTypes = {{
    {kGetHostByX, 0},
    {"A - Address", 1},
    {"AAAA - IPv6 address", 28},
    {"ALL - All records", 255},
    {"AXFR - Transfer of an entire zone", 252},
    {"CNAME - Canonical name for an alias", 5},
    {"HINFO - Host information", 13},
    {"MAILB - Mailbox related records", 253},
    {"MB - Mailbox domain name", 7},
    {"MG - Mail group member", 8},
    {"MINFO - Mailbox or mail list information", 14},
    {"MR - Mail rename domain name", 9},
    {"MX - Mail exchange", 15},
    {"NS - Authoritative name server", 2},
    {"PTR - Domain name pointer", 12},
    {"RP - Responsible Person", 17},
    {"SOA - Start of a zone of authority", 6},
    {"TXT - Text strings", 16},
    {"WKS - Well known service description", 11},
}};

// The texts alone, in list order.
inline constexpr auto kSearchTypeTexts = [] {
    std::array<std::string_view, kSearchTypes.size()> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kSearchTypes[i].text;
    return texts;
}();

// The index of the first type, in table order, whose text contains the part (case-sensitive);
// -1 when none does.
int FindSearchType(std::string_view part);
// The query type of the type whose text is exactly the given one; 0 for the platform resolver
// and for a text outside the table.
std::uint16_t SearchTypeCode(std::string_view text);
// The mnemonic of a record type code among the types that carry one; "" when none has it.
std::string_view TypeMnemonic(std::uint16_t code);
// A type's text up to its first blank ("MX" of "MX - Mail exchange").
std::string_view Mnemonic(std::string_view text);
// True for the zone-transfer type (its text begins with "AXFR").
bool IsZoneTransfer(std::string_view text);
