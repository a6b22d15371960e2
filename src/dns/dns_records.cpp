/*
 * Turns the bytes of a DNS reply into CDNSReplyData. ReadReplyData takes the twelve header bytes,
 * the questions and the three record sections in wire order, carrying one offset from step to
 * step. ReadRecord reads one record and hands its RDATA to ReadFields, whose fields DataText then
 * joins into one line. A single CDNSReader serves the whole message: its error state stops the
 * loops and becomes the fault's text, so what was read before a fault stays in the result.
 */
#include "dns/dns_records.h"

#include <arpa/inet.h>

#include "dns/dns_reader.h"
#include "dns/search_types.h"

namespace {

std::string TypeText(std::uint16_t type) {
    const std::string_view mnemonic = TypeMnemonic(type);
    return mnemonic.empty() ? "TYPE" + std::to_string(type) : std::string(mnemonic);
}

std::string ClassText(std::uint16_t klass) {
    switch (klass) {
        case 1:
            return "IN";
        case 3:
            return "CH";
        case 4:
            return "HS";
        case 255:
            return "ANY";
        default:
            return "CLASS" + std::to_string(klass);
    }
}

// The record's fields by its type, read from at up to the RDATA's end; false on a fault.
bool ReadFields(CDNSReader& reader, std::uint16_t type, std::size_t at, std::size_t end,
                std::vector<CDNSField>& fields) {
    // The three helpers share at and fields by reference. Each adds its field only after a
    // successful read, so calls joined by && take the fields in wire order and stop at the first
    // failure.
    const auto name = [&](const char* label) {
        std::string text;
        if (!reader.DecodeName(at, text)) return false;
        fields.push_back({label, text});
        return true;
    };
    const auto number = [&](const char* label, bool wide) {
        std::uint32_t value = 0;
        std::uint16_t narrow = 0;
        if (wide ? !reader.U32(at, value) : !reader.U16(at, narrow)) return false;
        fields.push_back({label, wide ? value : narrow});
        return true;
    };
    const auto text = [&](const char* label) {
        std::string value;
        if (!reader.CharacterString(at, value)) return false;
        fields.push_back({label, value});
        return true;
    };
    switch (type) {
        case 1:
        case 28: {
            const std::size_t size = type == 1 ? 4 : 16;
            if (end - at != size) return true;  // a length of another family: no fields
            // The address bytes come straight from the message, not through a read of the reader;
            // by now ReadRecord has stepped over the RDATA and the test above has matched its
            // length. Sixty-four bytes hold the longest IPv6 text and its zero byte.
            char address[64] = {};
            inet_ntop(type == 1 ? AF_INET : AF_INET6, reader.Message().data() + at, address,
                      sizeof address);
            fields.push_back({"address", std::string(address)});
            return true;
        }
        case 2:
        case 5:
        case 7:
        case 8:
        case 9:
        case 12:
            return name("target");
        case 6:
            // The second argument of number is the width: true reads 32 bits, false 16 as for the
            // MX preference.
            return name("mname") && name("rname") && number("serial", true) &&
                   number("refresh", true) && number("retry", true) && number("expire", true) &&
                   number("minimum", true);
        case 13:
            return text("cpu") && text("os");
        case 14:
            return name("rmailbx") && name("emailbx");
        case 15:
            return number("preference", false) && name("exchange");
        case 16: {
            std::vector<std::string> strings;
            // Testing at < end first makes an empty RDATA an empty list, not a failure. The bytes
            // 3 "one" 3 "two" move at by four twice and reach end; a string that cannot be read
            // also ends the loop, and Ok() below tells the two apart.
            for (std::string value; at < end && reader.CharacterString(at, value);) {
                strings.push_back(value);
            }
            fields.push_back({"strings", strings});
            return reader.Ok();
        }
        case 17:
            return name("mbox") && name("txt");
        default:
            return true;
    }
}

std::string DataText(const std::vector<CDNSField>& fields) {
    std::string data;
    // No blank goes in front while data is still empty: "10" and "mail.formats.test" give "10
    // mail.formats.test".
    const auto add = [&](const std::string& part) { data += (data.empty() ? "" : " ") + part; };
    for (const CDNSField& field : fields) {
        if (const auto* number = std::get_if<std::uint32_t>(&field.value)) {
            add(std::to_string(*number));
        } else if (const auto* text = std::get_if<std::string>(&field.value)) {
            add(*text);
        } else {
            for (const std::string& part : std::get<std::vector<std::string>>(field.value)) {
                add(part);
            }
        }
    }
    return data;
}

bool ReadRecord(CDNSReader& reader, std::size_t& at, CDNSRecord& record) {
    std::uint16_t type = 0, klass = 0, length = 0;
    if (!reader.DecodeName(at, record.name) || !reader.U16(at, type) || !reader.U16(at, klass) ||
        !reader.U32(at, record.ttl) || !reader.U16(at, length)) {
        return false;
    }
    record.type = TypeText(type);
    record.klass = ClassText(klass);
    // start keeps the front of the RDATA while Skip moves at to its end. ReadFields works on a
    // copy of start, so the next record begins where the length says, however many bytes the
    // fields used.
    const std::size_t start = at;
    if (!reader.Skip(at, length)) return false;
    // The limit is for this record's fields alone and is cleared even when they fail, since the
    // next record lies beyond it.
    reader.SetRecordLimit(at);
    const bool read = ReadFields(reader, type, start, at, record.fields);
    reader.ClearRecordLimit();
    record.data = DataText(record.fields);
    return read;
}

}  // namespace

CDNSReplyData ReadReplyData(std::span<const std::uint8_t> message) {
    CDNSReplyData reply;
    CDNSReader reader(message);
    std::size_t at = 0;
    std::uint8_t flags1 = 0, flags2 = 0;
    std::uint16_t counts[4] = {};
    if (!reader.U16(at, reply.id) || !reader.U8(at, flags1) || !reader.U8(at, flags2) ||
        !reader.U16(at, counts[0]) || !reader.U16(at, counts[1]) || !reader.U16(at, counts[2]) ||
        !reader.U16(at, counts[3])) {
        reply.fault = DecodeErrorText(reader.Error());
        return reply;
    }
    // Flag bytes 0x85 and 0x80 set authoritative, recursionDesired and recursionAvailable and
    // leave truncated false; the low four bits of the second byte are the rcode.
    reply.authoritative = flags1 & 0x04;
    reply.truncated = flags1 & 0x02;
    reply.recursionDesired = flags1 & 0x01;
    reply.recursionAvailable = flags2 & 0x80;
    reply.rcode = flags2 & 0x0F;
    // The count is only the header's claim. When the bytes run out the loop breaks, and the
    // reader's error then keeps the section loop from starting.
    for (int i = 0; i < counts[0]; ++i) {
        CDNSQuestion question;
        std::uint16_t type = 0, klass = 0;
        if (!reader.DecodeName(at, question.name) || !reader.U16(at, type) ||
            !reader.U16(at, klass)) {
            break;
        }
        question.type = TypeText(type);
        question.klass = ClassText(klass);
        reply.question.push_back(question);
    }
    // counts[0] belongs to the questions, so section 0, the answers, uses counts[1].
    std::vector<CDNSRecord>* sections[3] = {&reply.answer, &reply.authority, &reply.additional};
    for (int section = 0; section < 3 && reader.Ok(); ++section) {
        for (int i = 0; i < counts[section + 1] && reader.Ok(); ++i) {
            CDNSRecord record;
            if (ReadRecord(reader, at, record)) sections[section]->push_back(std::move(record));
        }
    }
    if (!reader.Ok()) reply.fault = DecodeErrorText(reader.Error());
    while (!reply.fault.empty() && (reply.fault.back() == '\n' || reply.fault.back() == '\r')) {
        reply.fault.pop_back();
    }
    return reply;
}
