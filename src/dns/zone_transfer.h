// CZoneTransferStream: the framing of a zone transfer over TCP. The name server answers with a
// series of messages, each behind its own 2-byte length; every record of every message is shown,
// the heading before the first, and the transfer ends at the closing SOA (the second SOA record)
// with the count of records, at a first record that is no SOA, at an error RCODE, or at a malformed
// message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "dns/dns_display.h"
#include "foundation/outputs.h"

class CZoneTransferStream {
public:
    // Handles the complete messages at the front of the bytes received so far: appends their
    // text and tells how many bytes they took; each message goes to data as it came. True when
    // the transfer has ended.
    bool Process(std::span<const std::uint8_t> buffered, bool verbose, std::string& text,
                 std::size_t& consumed, IRunData* data = nullptr);
    int Records() const { return m_zone.records; }
    // The closing SOA has been shown.
    bool Complete() const { return m_zone.soaRecords >= 2; }

private:
    CZoneTransfer m_zone;
};
