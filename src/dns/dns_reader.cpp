/*
 * Reads integers, strings and compressed names out of one message without leaving its bounds. Each
 * read first looks whether an earlier one failed, then asks Has whether the bytes lie before
 * m_limit, and only then moves the caller's position. SetRecordLimit narrows that limit to one
 * record's data and also decides, through PastLimit, which fault an overrun is given. DecodeName
 * does its own bounds checks, since a pointer may take it out of the record.
 */
#include "dns/dns_reader.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace {
// A name of 255 bytes has at most 127 labels; more jumps than that only come from a loop.
constexpr int kMaxJumps = 128;
// Counted as on the wire, with the length byte of each label and the closing zero.
constexpr std::size_t kMaxNameBytes = 255;
}  // namespace

std::string_view DecodeErrorText(EDecodeError error) {
    switch (error) {
        case EDecodeError::ShortHeader:
            return "- Malformed reply: the message is shorter than its header\r\n";
        case EDecodeError::PointerOutside:
            return "- Malformed reply: a compression pointer points outside the message\r\n";
        case EDecodeError::PointerLoop:
            return "- Malformed reply: compression pointers form a loop\r\n";
        case EDecodeError::NameTooLong:
            return "- Malformed reply: a name is longer than 255 bytes\r\n";
        case EDecodeError::FieldPastMessage:
            return "- Malformed reply: a record runs past the end of the message\r\n";
        case EDecodeError::FieldPastRecord:
            return "- Malformed reply: the data of a record run past its RDLENGTH\r\n";
        case EDecodeError::None:
            break;
    }
    return {};
}

CDNSReader::CDNSReader(std::span<const std::uint8_t> message)
    : m_message(message), m_limit(message.size()) {}

void CDNSReader::SetRecordLimit(std::size_t end) {
    // Clamped because the end may come from a length field in the message itself; a limit past the
    // message would let Has approve bytes that do not exist.
    m_limit = std::min(end, m_message.size());
    m_recordLimit = true;
}

void CDNSReader::ClearRecordLimit() {
    m_limit = m_message.size();
    m_recordLimit = false;
}

bool CDNSReader::Fail(EDecodeError error) {
    // Returns false so that a reader can leave with "return Fail(...)"; a later fault does not
    // replace the first.
    if (m_error == EDecodeError::None) m_error = error;
    return false;
}

bool CDNSReader::Has(std::size_t position, std::size_t count) const {
    // Subtracting after the first test cannot wrap, whereas position + count could for a huge
    // count.
    return position <= m_limit && count <= m_limit - position;
}

EDecodeError CDNSReader::PastLimit() const {
    return m_recordLimit ? EDecodeError::FieldPastRecord : EDecodeError::FieldPastMessage;
}

bool CDNSReader::U8(std::size_t& position, std::uint8_t& value) {
    if (!Ok()) return false;
    if (!Has(position, 1)) return Fail(PastLimit());
    value = m_message[position++];
    return true;
}

bool CDNSReader::U16(std::size_t& position, std::uint16_t& value) {
    if (!Ok()) return false;
    if (!Has(position, 2)) return Fail(PastLimit());
    value = DecodeBig16(&m_message[position]);
    position += 2;
    return true;
}

bool CDNSReader::U32(std::size_t& position, std::uint32_t& value) {
    std::uint16_t high = 0, low = 0;
    // If only the second half is missing, the position has already moved by 2, while value stays
    // untouched.
    if (!U16(position, high) || !U16(position, low)) return false;
    value = static_cast<std::uint32_t>(high) << 16 | low;
    return true;
}

bool CDNSReader::Skip(std::size_t& position, std::size_t count) {
    if (!Ok()) return false;
    if (!Has(position, count)) return Fail(PastLimit());
    position += count;
    return true;
}

bool CDNSReader::CharacterString(std::size_t& position, std::string& text) {
    std::uint8_t length = 0;
    if (!U8(position, length)) return false;
    if (!Has(position, length)) return Fail(PastLimit());
    text.assign(reinterpret_cast<const char*>(m_message.data() + position), length);
    position += length;
    return true;
}

bool CDNSReader::DecodeName(std::size_t& position, std::string& name) {
    name.clear();
    if (!Ok()) return false;
    // Before the first pointer the name lies inline and keeps to the limit; a pointer may lead
    // anywhere in the message, but never back to a place it led to before.
    std::size_t at = position;
    std::size_t end = m_limit;
    bool jumped = false;
    std::size_t targets[kMaxJumps];
    int jumps = 0;
    std::size_t wireBytes = 1;
    for (;;) {
        if (at >= end) return Fail(jumped ? EDecodeError::FieldPastMessage : PastLimit());
        std::uint8_t length = m_message[at++];
        // A loop, because a pointer may lead straight to another pointer. Lengths from 64 to 191
        // are not caught here and count as plain labels.
        while (length >= 192) {
            if (at >= end) return Fail(jumped ? EDecodeError::FieldPastMessage : PastLimit());
            // Six bits of the first byte and all of the second: C0 0C gives 12, C1 02 gives 258.
            const std::size_t target = (length & 0x3Fu) * 256u + m_message[at++];
            // Only the first pointer sets where the caller goes on reading; later jumps leave it
            // alone.
            if (!jumped) position = at;
            jumped = true;
            end = m_message.size();
            if (target >= end) return Fail(EDecodeError::PointerOutside);
            // The count is tested first, which also keeps the store below inside targets. A
            // pointer at 12 to 12 is followed once, then found in the list.
            if (jumps == kMaxJumps ||
                std::find(targets, targets + jumps, target) != targets + jumps)
                return Fail(EDecodeError::PointerLoop);
            targets[jumps++] = target;
            at = target;
            length = m_message[at++];
        }
        if (length == 0) break;
        wireBytes += 1 + length;
        if (wireBytes > kMaxNameBytes) return Fail(EDecodeError::NameTooLong);
        // Neither check above lets at pass end, so the subtraction cannot wrap.
        if (length > end - at) return Fail(jumped ? EDecodeError::FieldPastMessage : PastLimit());
        if (!name.empty()) name += '.';
        name.append(reinterpret_cast<const char*>(m_message.data() + at), length);
        at += length;
    }
    if (!jumped) position = at;
    return true;
}
