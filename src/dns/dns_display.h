// The text of DNS replies: one record as PrintRecord renders it (verbose: every field on its own
// line; short: one line), a whole reply as DisplayMessage shows it, and the texts of a zone
// transfer. A malformed reply is rendered up to the fault and ends with a line that names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "dns/dns_reader.h"

inline constexpr std::uint16_t kTypeSOA = 6;
inline constexpr std::uint16_t kTypePTR = 12;

// "1 Day 1 Hour 1 Minute 1 Second"; the parts that are 0 are left out, 0 gives "".
std::string FormatDuration(std::uint32_t seconds);

// Renders the record at the position into out (cleared first) and moves the position past it.
// Returns its TYPE; on a fault 0, with the error in the reader.
std::uint16_t PrintRecord(CDNSReader& reader, std::size_t& position, bool verbose,
                          std::string& out);

// How far a zone transfer has come, over all its messages.
struct CZoneTransfer {
    int records = 0;     // records shown
    int soaRecords = 0;  // the first and the closing SOA
};

enum class EDisplayEnd {
    Continue,   // the reply was shown (a zone transfer goes on with the next message)
    Ended,      // a zone transfer ends: its first record is no SOA, or it had no record
    Complete,   // a zone transfer's closing SOA was shown
    Malformed,  // the reply ended with the line that names the fault
};

struct CDisplayResult {
    std::uint16_t lastType = 0;  // TYPE of the last record shown; 0 when none was
    EDisplayEnd end = EDisplayEnd::Continue;
};

// Appends the text of a whole reply. With zone set the message is one of a zone transfer: its
// records only, and the heading "Resource records for this zone:" before the transfer's first.
// A truncated reply (TC set) shown in the short form has a line that says so before its "---"
// or its fault line (the verbose form shows the flag in its header lines).
CDisplayResult DisplayMessage(std::span<const std::uint8_t> message, bool verbose,
                              CZoneTransfer* zone, std::string& text);

// The lines written for a zone-transfer message that carries an error RCODE.
std::string ZoneTransferErrorText(int rcode);
// "\r\nReceived a total of N records\r\n".
std::string ZoneTransferTotalText(int records);
