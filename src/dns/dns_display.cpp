/*
 * Turns a DNS reply into text, in a verbose form with labelled lines or a short form with one line
 * a record. DisplayMessage reads the header and the question and then calls PrintRecord, which
 * passes the RDATA to the renderer for its type; one byte offset is handed along from step to
 * step. A failed read is remembered by the reader, so renderers simply return and the callers test
 * Ok. For a zone transfer the same CZoneTransfer must be passed with each message, because its
 * counts tell the opening record from the closing one.
 */
#include "dns/dns_display.h"

#include <cstdio>

#include "dns/search_types.h"

namespace {

constexpr std::uint16_t kTypeA = 1, kTypeNS = 2, kTypeCNAME = 5, kTypeMB = 7, kTypeMG = 8,
                        kTypeMR = 9, kTypeWKS = 11, kTypeHINFO = 13, kTypeMINFO = 14, kTypeMX = 15,
                        kTypeTXT = 16, kTypeRP = 17, kTypeAAAA = 28;

// Numbers the system shows with "%d": the 32-bit value read as signed.
std::string Signed(std::uint32_t value) {
    // 4294967295 is shown as -1.
    return std::to_string(static_cast<std::int32_t>(value));
}

// A type without a mnemonic keeps its number in the text, as in "UNDEFINED (999)".
std::string TypeName(std::uint16_t type) {
    std::string_view mnemonic = TypeMnemonic(type);
    return mnemonic.empty() ? "UNDEFINED (" + std::to_string(type) + ")" : std::string(mnemonic);
}

// The number is shown signed but the duration is worked out unsigned. A refresh value of 7200
// gives "Refresh=7200 (2 Hours)" behind four blanks.
std::string DurationField(std::string_view label, std::uint32_t value) {
    return "    " + std::string(label) + "=" + Signed(value) + " (" + FormatDuration(value) +
           ")\r\n";
}

// The RDATA of one record, read from its start up to the reader's limit (the RDATA end).
struct CRData {
    std::string verbose;  // whole lines
    std::string brief;    // what the short line gets appended
    bool known = true;    // a type the table renders
    bool empty = false;   // a TXT record without strings: no short line at all
};

// The first read moves the offset to the second name; when it fails, the second is not tried.
bool ReadTwoNames(CDNSReader& reader, std::size_t& at, std::string& first, std::string& second) {
    return reader.DecodeName(at, first) && reader.DecodeName(at, second);
}

// Serves the types whose RDATA is two texts, so that their verbose and short forms stay alike.
void RenderPair(CRData& data, std::string_view firstLabel, std::string_view secondLabel,
                const std::string& first, const std::string& second) {
    data.verbose = "    " + std::string(firstLabel) + "=" + first + ", " +
                   std::string(secondLabel) + "=" + second + "\r\n";
    data.brief = ", " + first + ", " + second;
}

// Writes one decimal part for each byte the RDATA has, without insisting on four: the bytes 10 and
// 7 give "10.7", and an empty RDATA gives an empty address.
void RenderAddress(CDNSReader& reader, std::size_t at, std::size_t end, CRData& data) {
    std::string address;
    for (std::uint8_t byte = 0; at < end && reader.U8(at, byte);) {
        if (!address.empty()) address += '.';
        address += std::to_string(byte);
    }
    data.verbose = "    IP Address=" + address + "\r\n";
    data.brief = ", " + address;
}

// Groups are upper-case hex without leading zeros, so 0x0DB8 becomes "DB8". A run of zero groups
// is written out and not shortened to "::".
void RenderAAAA(CDNSReader& reader, std::size_t at, std::uint16_t length, CRData& data) {
    std::string groups;
    // A length of 16 gives 8 groups. An odd length is rounded up: 15 also asks for 8 groups, one
    // byte more than the RDATA holds.
    for (int i = 0; i < (length + 1) / 2; ++i) {
        std::uint16_t group = 0;
        if (!reader.U16(at, group)) return;
        // A group has at most four hex digits, so they fit with the terminator.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", group);
        groups += (i ? ":" : "") + std::string(hex);
    }
    data.verbose = "    IPv6 Address=" + groups + "\r\n";
    data.brief = ", " + groups;
}

void RenderSOA(CDNSReader& reader, std::size_t at, CRData& data) {
    std::string mname, rname;
    std::uint32_t serial = 0, refresh = 0, retry = 0, expire = 0, minimum = 0;
    // The reads follow the order on the wire and stop at the first failure. Nothing is put into
    // data before all seven values are there, so no half-filled record is shown.
    if (!ReadTwoNames(reader, at, mname, rname) || !reader.U32(at, serial) ||
        !reader.U32(at, refresh) || !reader.U32(at, retry) || !reader.U32(at, expire) ||
        !reader.U32(at, minimum))
        return;
    data.verbose = "    Name Server=" + mname + ", Mailbox=" + rname + "\r\n" +
                   "    Serial=" + Signed(serial) + "\r\n" + DurationField("Refresh", refresh) +
                   DurationField("Retry", retry) + DurationField("Expire", expire) +
                   DurationField("Minimum TTL", minimum);
    data.brief = ", " + mname + ", " + rname;
}

void RenderTXT(CDNSReader& reader, std::size_t at, std::uint16_t length, CRData& data) {
    const std::size_t end = at + length;
    // Tells PrintRecord to leave out the short line; the verbose form still shows the common
    // fields.
    data.empty = length == 0;
    // One record can hold several strings: each gets a verbose line of its own, while the short
    // form joins them on one line.
    for (std::string text; at < end && reader.CharacterString(at, text);) {
        data.verbose += "    TXT=" + text + "\r\n";
        data.brief += ", " + text;
    }
}

// Shows the four address bytes and the protocol number. The port bit map behind them is not read,
// which does not disturb the next record because PrintRecord has already stepped over the whole
// RDATA.
void RenderWKS(CDNSReader& reader, std::size_t at, CRData& data) {
    std::uint8_t bytes[5] = {};
    for (std::uint8_t& byte : bytes) {
        if (!reader.U8(at, byte)) return;
    }
    const std::string address = std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                                std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
    const std::string protocol = ", Protocol=" + std::to_string(bytes[4]);
    data.verbose = "    IP Address=" + address + protocol + "\r\n";
    data.brief = ", " + address + protocol;
}

void RenderName(CDNSReader& reader, std::size_t at, std::string_view label, CRData& data) {
    std::string name;
    if (!reader.DecodeName(at, name)) return;
    data.verbose = "    " + std::string(label) + "=" + name + "\r\n";
    data.brief = ", " + name;
}

void RenderMX(CDNSReader& reader, std::size_t at, CRData& data) {
    std::uint16_t preference = 0;
    std::string exchange;
    if (!reader.U16(at, preference) || !reader.DecodeName(at, exchange)) return;
    data.verbose =
        "    Preference=" + std::to_string(preference) + ", Mail Exchange=" + exchange + "\r\n";
    data.brief = ", " + std::to_string(preference) + ", " + exchange;
}

// The offset is passed by value, so whatever a renderer reads or leaves unread, the caller's
// position stays put. When a read fails, the texts may be empty or incomplete; PrintRecord then
// drops them.
CRData RenderRData(CDNSReader& reader, std::uint16_t type, std::size_t at, std::uint16_t length) {
    CRData data;
    std::string first, second;
    switch (type) {
        case kTypeA:
            RenderAddress(reader, at, at + length, data);
            break;
        case kTypeNS:
            RenderName(reader, at, "Name Server", data);
            break;
        case kTypeCNAME:
        case kTypeMB:
        case kTypeMG:
        case kTypeMR:
        case kTypePTR:
            // These types hold a single name and are labelled with their own mnemonic, unlike NS,
            // which gets a label in words.
            RenderName(reader, at, TypeMnemonic(type), data);
            break;
        case kTypeSOA:
            RenderSOA(reader, at, data);
            break;
        case kTypeWKS:
            RenderWKS(reader, at, data);
            break;
        case kTypeHINFO:
            // The CPU text has to be read first, since only its end tells where the OS text
            // begins.
            if (reader.CharacterString(at, first) && reader.CharacterString(at, second))
                RenderPair(data, "CPU", "OS", first, second);
            break;
        case kTypeMINFO:
            if (ReadTwoNames(reader, at, first, second))
                RenderPair(data, "RMAILBX", "EMAILBX", first, second);
            break;
        case kTypeMX:
            RenderMX(reader, at, data);
            break;
        case kTypeTXT:
            RenderTXT(reader, at, length, data);
            break;
        case kTypeRP:
            if (ReadTwoNames(reader, at, first, second))
                RenderPair(data, "MAILBX-dname", "TXT-dname", first, second);
            break;
        case kTypeAAAA:
            RenderAAAA(reader, at, length, data);
            break;
        default:
            // Not an error: the record is stepped over by its length and only its type is
            // reported.
            data.known = false;
            break;
    }
    return data;
}

}  // namespace

// Each unit is taken from what the larger ones leave: 93784 is 86400 + 7200 + 180 + 4 and gives "1
// Day 2 Hours 3 Minutes 4 Seconds".
std::string FormatDuration(std::uint32_t seconds) {
    const std::uint32_t parts[4] = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60,
                                    seconds % 60};
    static constexpr const char* kUnits[4] = {"Day", "Hour", "Minute", "Second"};
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Units of zero are left out, so 3600 is just "1 Hour" and 0 gives an empty text.
        if (parts[i] == 0) continue;
        if (!text.empty()) text += ' ';
        text += std::to_string(parts[i]) + " " + kUnits[i] + (parts[i] > 1 ? "s" : "");
    }
    return text;
}

// Returns the type of the record and moves the position to the next one. A failure returns 0, but
// a record can carry type 0 too, so callers have to test the reader's Ok and not the result.
std::uint16_t PrintRecord(CDNSReader& reader, std::size_t& position, bool verbose,
                          std::string& out) {
    out.clear();
    std::string owner;
    std::uint16_t type = 0, rclass = 0, rdlength = 0;
    std::uint32_t ttl = 0;
    if (!reader.DecodeName(position, owner) || !reader.U16(position, type) ||
        !reader.U16(position, rclass) || !reader.U32(position, ttl) ||
        !reader.U16(position, rdlength))
        return 0;
    const std::size_t start = position;
    // The position moves past the RDATA before it is rendered, so the next record is found by
    // RDLENGTH alone. An RDATA longer than the message fails here.
    if (!reader.Skip(position, rdlength)) return 0;
    // Keeps a wrong length inside the RDATA from reading into the next record. It must be lifted
    // afterwards, because that record lies beyond the limit.
    reader.SetRecordLimit(position);
    CRData data = RenderRData(reader, type, start, rdlength);
    reader.ClearRecordLimit();
    // The renderers report nothing themselves; a read that failed in one of them shows up here.
    if (!reader.Ok()) return 0;
    if (verbose) {
        out = "- Name=" + owner + "\r\n" + "    Type=" + TypeName(type) +
              ", Class=" + std::to_string(rclass) + ", TTL=" + Signed(ttl) + " (" +
              FormatDuration(ttl) + ")" + ", RDLENGTH=" + std::to_string(rdlength) + "\r\n" +
              data.verbose;
    } else if (!data.known) {
        // Needed in the short form only: the verbose form already names the type and merely has no
        // data lines.
        out = "    Undefined RR (" + std::to_string(type) + ")\r\n";
    } else if (!data.empty) {
        // For a TXT record without strings neither branch applies and out stays empty, though the
        // type is still returned and the record counts.
        out = "    " + owner + ", " + TypeName(type) + data.brief + "\r\n";
    }
    return type;
}

namespace {

// The fields stand in the order of the wire: 2 + 1 + 1 bytes and four counts of 2 make the 12
// bytes of a DNS header.
struct CHeader {
    std::uint16_t id = 0;
    std::uint8_t flags1 = 0, flags2 = 0;
    std::uint16_t qdcount = 0, ancount = 0, nscount = 0, arcount = 0;
};

const char* YesNo(bool on) {
    return on ? "Yes" : "No";
}

// The opcode comes masked to four bits, so it lies between 0 and 15 and only the upper end needs a
// test.
std::string_view OpcodeName(int opcode) {
    static constexpr std::string_view kNames[] = {"QUERY", "IQUERY", "STATUS"};
    return opcode < 3 ? kNames[opcode] : "UNDEFINED";
}

std::string_view RcodeName(int rcode) {
    static constexpr std::string_view kNames[] = {"NO ERROR",   "FORMAT ERROR",    "SERVER FAILURE",
                                                  "NAME ERROR", "NOT IMPLEMENTED", "REFUSED"};
    return rcode < 6 ? kNames[rcode] : "UNDEFINED ERROR";
}

// The shift binds tighter than the mask, so the opcode is the four bits above the lowest three.
// With 0x85 in flags1 the text says Response, QUERY, Authoritative Answer=Yes, Truncation=No and
// Recursion Desired=Yes.
std::string HeaderLines(const CHeader& h) {
    return "Header:\r\n   ID=" + std::to_string(h.id) +
           ", QR=" + (h.flags1 & 0x80 ? "Response" : "Query") +
           ", Opcode=" + std::string(OpcodeName(h.flags1 >> 3 & 0x0F)) +
           ", RCODE=" + std::string(RcodeName(h.flags2 & 0x0F)) + "\r\n" +
           "   Authoritative Answer=" + YesNo(h.flags1 & 0x04) +
           ", Truncation=" + YesNo(h.flags1 & 0x02) + "\r\n" +
           "   Recursion Desired=" + YesNo(h.flags1 & 0x01) +
           ", Recursion Available=" + YesNo(h.flags2 & 0x80) + "\r\n" +
           "   QDCOUNT=" + std::to_string(h.qdcount) + ", ANCOUNT=" + std::to_string(h.ancount) +
           ", NSCOUNT=" + std::to_string(h.nscount) + ", ARCOUNT=" + std::to_string(h.arcount) +
           "\r\n";
}

// Names the first section that has records; DisplayMessage writes the later headings between the
// records. With all counts 0 the result is empty and adds nothing to the block.
std::string_view FirstHeading(const CHeader& h) {
    if (h.ancount > 0) return "Answer Section:\r\n";
    if (h.nscount > 0) return "Authority Records Section:\r\n";
    if (h.arcount > 0) return "Additional Records Section:\r\n";
    return {};
}

bool ReadHeader(CDNSReader& reader, CHeader& h) {
    std::size_t at = 0;
    return reader.U16(at, h.id) && reader.U8(at, h.flags1) && reader.U8(at, h.flags2) &&
           reader.U16(at, h.qdcount) && reader.U16(at, h.ancount) && reader.U16(at, h.nscount) &&
           reader.U16(at, h.arcount);
}

// The question, read to move past it; verbose adds its lines to the header block.
bool ReadQuestion(CDNSReader& reader, std::size_t& at, bool verbose, std::string& block) {
    std::string name;
    std::uint16_t qtype = 0, qclass = 0;
    if (!reader.DecodeName(at, name) || !reader.U16(at, qtype) || !reader.U16(at, qclass))
        return false;
    if (verbose) {
        // The view is empty for a type without a mnemonic; here, unlike in TypeName, the number is
        // not added.
        std::string_view type = TypeMnemonic(qtype);
        block += "Question:\r\n   Name=" + name +
                 ", QTYPE=" + std::string(type.empty() ? "UNDEFINED" : type) +
                 ", QCLASS=" + std::to_string(qclass) + "\r\n";
    }
    return true;
}

// The records of a zone transfer, counted over all its messages.
CDisplayResult ZoneRecord(CZoneTransfer& zone, std::uint16_t type, const std::string& record,
                          std::string& text) {
    if (zone.records == 0) {
        text += "Resource records for this zone:\r\n";
        // A zone transfer opens with the zone's SOA record. Any other type in front ends it at
        // once, and that record is neither shown nor counted.
        if (type != kTypeSOA) {
            text += "- No data returned for this query\r\n";
            return {type, EDisplayEnd::Ended};
        }
    }
    text += record;
    ++zone.records;
    // The SOA is sent again to close the zone, so the second one completes the transfer. SOA, NS,
    // A, SOA gives four records, the closing one included. Other types leave soaRecords alone.
    if (type == kTypeSOA && ++zone.soaRecords == 2) return {type, EDisplayEnd::Complete};
    return {type, EDisplayEnd::Continue};
}

}  // namespace

// Appends to text and does not clear it. A null zone means an ordinary reply; with a zone, the
// header block and the section headings are left out.
CDisplayResult DisplayMessage(std::span<const std::uint8_t> message, bool verbose,
                              CZoneTransfer* zone, std::string& text) {
    static constexpr char kTruncatedText[] =
        "- The reply was truncated (TC): Protocol=TCP gets the whole answer\r\n";
    CDNSReader reader(message);
    CHeader h;
    std::string block;
    bool blockWritten = false;
    CDisplayResult result;
    // The short form has no header lines that show the TC flag: a line says it.
    auto truncation = [&] {
        const bool told = !zone && !verbose && (h.flags1 & 0x02);
        if (told) text += kTruncatedText;
        return told;
    };
    auto malformed = [&] {
        // The transfer's heading normally comes with its first record, so an error before that has
        // to write it.
        if (zone && zone->records == 0) text += "Resource records for this zone:\r\n";
        // What was read before the error is still shown: the block goes out now unless an earlier
        // record has already brought it.
        if (!zone && !blockWritten && !block.empty()) {
            text += block;
            blockWritten = true;
        }
        truncation();
        // Fewer than 12 bytes cannot hold a header, so this case has its own text whatever the
        // reader recorded.
        text += DecodeErrorText(message.size() < 12 ? EDecodeError::ShortHeader : reader.Error());
        if (blockWritten) text += "---\r\n";
        return CDisplayResult{result.lastType, EDisplayEnd::Malformed};
    };
    if (!ReadHeader(reader, h)) return malformed();
    if (verbose) block = HeaderLines(h);
    // The first byte behind the header, where the question begins or, without one, the first
    // record.
    std::size_t at = 12;
    if (h.qdcount != 0 && !ReadQuestion(reader, at, verbose, block)) return malformed();
    // In the short form the block holds only this heading, so it is empty for a reply without
    // records.
    block += FirstHeading(h);

    // The counts are added as int, so even 3 x 65535 = 196605 does not wrap round.
    const int total = h.ancount + h.nscount + h.arcount;
    std::string record;
    // The second test ends the loop quietly when the header promises more records than the message
    // holds.
    for (int i = 0; i < total && at < reader.Size(); ++i) {
        const std::uint16_t type = PrintRecord(reader, at, verbose, record);
        if (!reader.Ok()) return malformed();
        if (zone) {
            result = ZoneRecord(*zone, type, record, text);
            if (result.end != EDisplayEnd::Continue) return result;
            continue;
        }
        if (!blockWritten) text += block;
        blockWritten = true;
        text += record;
        result.lastType = type;
        // After the last record of a section comes the heading of the next one with records. For 2
        // answers, no authority record and 1 additional, the second test holds at i = 1 (2 + 0 -
        // 1). With no answers the first test never holds, and FirstHeading has done the work.
        if (i == h.ancount - 1 && h.nscount > 0) text += "Authority Records Section:\r\n";
        if (i == h.ancount + h.nscount - 1 && h.arcount > 0)
            text += "Additional Records Section:\r\n";
    }
    if (zone) {
        // No record in this message nor in an earlier one: there is nothing to wait for. Otherwise
        // the result still says to continue.
        if (zone->records == 0) result.end = EDisplayEnd::Ended;
        return result;
    }
    // A reply without records still shows its header in the verbose form (an RCODE, say).
    if (!blockWritten && verbose) text += block;
    const bool truncated = truncation();
    // The closing line appears only when something was written, so a short-form reply without
    // records and without the TC flag adds nothing at all.
    if (blockWritten || verbose || truncated) text += "---\r\n";
    return result;
}

std::string ZoneTransferErrorText(int rcode) {
    static constexpr std::string_view kLines[] = {
        "",
        "- RCODE=FORMAT ERROR: The name server was unable to interpret the query\r\n",
        "- RCODE=SERVER FAILURE: The name server was unable to process this query due to a "
        "problem with the name server\r\n",
        "- RCODE=NAME ERROR: The domain name referenced in the query does not exist\r\n",
        "- RCODE=NOT IMPLEMENTED: The name server does not support the requested kind of "
        "query\r\n",
        "- RCODE=REFUSED: The name server refuses to perform the specified operation\r\n",
    };
    // The RCODE is the index, and the unused entry 0 keeps the lines in step with it. 0 and
    // anything above 5 get the undefined line.
    std::string_view line =
        rcode >= 1 && rcode <= 5 ? kLines[rcode] : "- RCODE=UNDEFINED ERROR\r\n";
    // An error answer carries no record of the zone: no count follows it.
    return "Resource records for this zone:\r\n" + std::string(line);
}

std::string ZoneTransferTotalText(int records) {
    return "\r\nReceived a total of " + std::to_string(records) + " records\r\n";
}
