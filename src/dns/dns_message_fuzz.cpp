// Fuzz target for the decoding of name-server replies. The first byte chooses what the rest is:
// even, one reply (rendered in both forms, and read as a range reply); odd, the byte stream of a
// zone transfer (length-prefixed messages), fed whole and in chunks whose size the second byte
// gives. Checks, besides reading nothing past the end: a malformed reply ends with the line of
// its fault, any other with "---"; rendering is the same every time; the framing gives the same
// text and the same end however the stream is cut; a complete transfer ends with its count of
// records; a reply read as data has at most the records its header counts, all of them when it
// names no fault, and a fault is one of the decoder's.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dns/dns_display.h"
#include "dns/dns_records.h"
#include "dns/range_reply.h"
#include "dns/zone_transfer.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A malformed reply ends with the line that names its fault, then "---" when its header was shown.
bool EndsWithFaultLine(std::string_view text) {
    if (text.ends_with("---\r\n")) text.remove_suffix(5);
    for (EDecodeError error : {EDecodeError::ShortHeader, EDecodeError::PointerOutside,
                               EDecodeError::PointerLoop, EDecodeError::NameTooLong,
                               EDecodeError::FieldPastMessage, EDecodeError::FieldPastRecord}) {
        if (text.ends_with(DecodeErrorText(error))) return true;
    }
    return false;
}

void OneReply(std::span<const std::uint8_t> message) {
    for (bool verbose : {true, false}) {
        std::string text, again;
        const CDisplayResult result = DisplayMessage(message, verbose, nullptr, text);
        DisplayMessage(message, verbose, nullptr, again);
        Check(text == again);
        Check(text.empty() || text.ends_with("\r\n"));
        if (result.end == EDisplayEnd::Malformed) {
            Check(EndsWithFaultLine(text));
        } else {
            Check(result.end == EDisplayEnd::Continue);
            Check(text.empty() || text.ends_with("---\r\n"));
        }
    }
    const CRangeAnswer answer = ParseRangeReply(message);
    Check(answer.address.find_first_not_of("0123456789.") == std::string::npos);
    const CDNSReplyData data = ReadReplyData(message);
    const std::size_t records = data.answer.size() + data.authority.size() + data.additional.size();
    if (message.size() >= 12) {
        const auto count = [&](std::size_t at) {
            return std::size_t{message[at]} << 8 | message[at + 1];
        };
        Check(records <= count(6) + count(8) + count(10));
        Check(!data.fault.empty() || records == count(6) + count(8) + count(10));
    }
    bool known = data.fault.empty();
    for (EDecodeError error : {EDecodeError::ShortHeader, EDecodeError::PointerOutside,
                               EDecodeError::PointerLoop, EDecodeError::NameTooLong,
                               EDecodeError::FieldPastMessage, EDecodeError::FieldPastRecord}) {
        known = known || std::string_view(DecodeErrorText(error)).starts_with(data.fault);
    }
    Check(known);
}

struct CFed {
    std::string text;
    bool ended = false;
    bool complete = false;
    int records = 0;
};

CFed Feed(std::span<const std::uint8_t> stream, std::size_t chunk) {
    CZoneTransferStream transfer;
    CFed fed;
    std::vector<std::uint8_t> buffered;
    for (std::size_t at = 0; at < stream.size() && !fed.ended; at += chunk) {
        const std::size_t end = std::min(at + chunk, stream.size());
        buffered.insert(buffered.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                        stream.begin() + static_cast<std::ptrdiff_t>(end));
        std::size_t consumed = 0;
        fed.ended = transfer.Process(buffered, false, fed.text, consumed);
        Check(consumed <= buffered.size());
        buffered.erase(buffered.begin(), buffered.begin() + static_cast<std::ptrdiff_t>(consumed));
    }
    fed.records = transfer.Records();
    fed.complete = transfer.Complete();
    return fed;
}

void ZoneStream(std::span<const std::uint8_t> stream, std::size_t chunk) {
    const CFed whole = Feed(stream, stream.size() + 1);
    const CFed cut = Feed(stream, chunk);
    Check(whole.text == cut.text && whole.ended == cut.ended && whole.records == cut.records);
    // The smallest record: a root owner and ten bytes of fields.
    Check(static_cast<std::size_t>(whole.records) * 11 <= stream.size());
    Check(cut.complete == whole.complete);
    if (whole.complete)
        Check(whole.ended && whole.text.ends_with(ZoneTransferTotalText(whole.records)));
    if (whole.complete) Check(whole.records >= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        OneReply(rest);
    } else {
        ZoneStream(rest, 1 + (size > 1 ? data[1] % 64 : 0));
    }
    return 0;
}
