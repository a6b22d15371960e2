// NSLookUp's summary in the run document: each reply the run showed, as data (dns_records.h);
// a zone transfer gives one per message.
//
//   summary = { "replies": [ REPLY, ... ] }
//   REPLY = { "id": N, "rcode": N, "authoritative": BOOL, "truncated": BOOL,
//             "recursion_desired": BOOL, "recursion_available": BOOL,
//             "question": [ { "name", "type", "class" } ],
//             "answer": [ RECORD ], "authority": [ RECORD ], "additional": [ RECORD ],
//             "fault": TEXT|null }
//   RECORD = { "name", "type", "class", "ttl": N, "data": TEXT, FIELD: VALUE, ... }
//
// A record's fields stand beside its five keys: "address" (A, AAAA), "target" (NS, CNAME, PTR,
// MB, MG, MR), "preference" and "exchange" (MX), SOA's "mname", "rname", "serial", "refresh",
// "retry", "expire" and "minimum", "cpu" and "os" (HINFO), "rmailbx" and "emailbx" (MINFO),
// "mbox" and "txt" (RP), "strings" (TXT, an array).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The summary of the replies, each as the name server sent it.
std::string RepliesSummary(const std::vector<std::vector<std::uint8_t>>& replies);
