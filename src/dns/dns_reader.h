// CDNSReader: reads the fields of one DNS message (RFC 1035) through bounds checks. Every read
// stays inside the current limit (the message, or the data of one record) and a compressed name
// may point anywhere before the message end but not in a loop. The first failure is kept and
// every later read fails too, so a caller can read a run of fields and look once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class EDecodeError {
    None,
    ShortHeader,       // fewer than the 12 header bytes
    PointerOutside,    // a compression pointer beyond the message end
    PointerLoop,       // compression pointers that come back to where they were
    NameTooLong,       // a name of more than 255 bytes
    FieldPastMessage,  // a label, field or record running past the message end
    FieldPastRecord,   // a label, field or character-string running past the record's RDATA
};

// The line that stops the rendering of a malformed reply, with its CR LF.
std::string_view DecodeErrorText(EDecodeError error);

class CDNSReader {
public:
    explicit CDNSReader(std::span<const std::uint8_t> message);

    std::size_t Size() const { return m_message.size(); }
    std::span<const std::uint8_t> Message() const { return m_message; }
    EDecodeError Error() const { return m_error; }
    bool Ok() const { return m_error == EDecodeError::None; }

    // Reads from here on stay inside the RDATA that end at end (at most the message end); a
    // read past them fails with FieldPastRecord. Clearing goes back to the message end.
    void SetRecordLimit(std::size_t end);
    void ClearRecordLimit();

    // Each reads at the position and moves it past what was read; false when it failed.
    bool U8(std::size_t& position, std::uint8_t& value);
    bool U16(std::size_t& position, std::uint16_t& value);
    bool U32(std::size_t& position, std::uint32_t& value);
    bool Skip(std::size_t& position, std::size_t count);
    // A length byte and that many characters.
    bool CharacterString(std::size_t& position, std::string& text);
    // A domain name: labels joined by ".", unchanged; the root name is "". The position ends
    // after the terminating zero byte, or after the first compression pointer.
    bool DecodeName(std::size_t& position, std::string& name);

private:
    bool Fail(EDecodeError error);
    bool Has(std::size_t position, std::size_t count) const;
    EDecodeError PastLimit() const;

    // Not owned: the caller's message, which must outlive the reader.
    std::span<const std::uint8_t> m_message;
    std::size_t m_limit;
    bool m_recordLimit = false;
    EDecodeError m_error = EDecodeError::None;
};
