// The records of a DNS reply as data rather than text, for programs: the header's flags, the
// question and the three record sections, each record with its owner, type, class, time to live
// and its RDATA's fields by name (MX "preference" and "exchange", SOA "mname", "rname",
// "serial", "refresh", "retry", "expire" and "minimum", ...). A malformed reply gives what was
// read before the fault and the fault's text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

// A field's value: a number, a text or a list of texts (TXT's strings).
using CDNSFieldValue = std::variant<std::uint32_t, std::string, std::vector<std::string>>;

struct CDNSField {
    std::string name;
    CDNSFieldValue value;
};

struct CDNSRecord {
    std::string name;   // "" for the root
    std::string type;   // "MX", or "TYPE65" for one without a mnemonic
    std::string klass;  // "IN", "CH", "HS", or "CLASS7"
    std::uint32_t ttl = 0;
    std::string data;   // the fields in presentation order, joined by blanks
    std::vector<CDNSField> fields;  // none for a type not decoded here
};

struct CDNSQuestion {
    std::string name, type, klass;
};

struct CDNSReplyData {
    std::uint16_t id = 0;
    int rcode = 0;
    bool authoritative = false, truncated = false, recursionDesired = false,
         recursionAvailable = false;
    std::vector<CDNSQuestion> question;
    std::vector<CDNSRecord> answer, authority, additional;
    std::string fault;  // "" for a well-formed reply
};

CDNSReplyData ReadReplyData(std::span<const std::uint8_t> message);
