#include "mail/stat_reply.h"

#include <limits>

#include "foundation/text_trim.h"

namespace {

// Reads the leading number of text and removes it; false when text does not start with one
// that ends at a blank or at the end.
bool TakeNumber(std::string_view& text, std::uint32_t& value) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t number = 0;
    std::size_t length = 0;
    for (; length < text.size() && text[length] >= '0' && text[length] <= '9'; ++length) {
        number = number * 10 + static_cast<std::uint64_t>(text[length] - '0');
        if (number > kMost) number = kMost + 1;  // stays above the limit without wrapping
    }
    if (length == 0 || (length < text.size() && !IsWhiteSpace(text[length]))) return false;
    value = static_cast<std::uint32_t>(number > kMost ? kMost : number);
    text.remove_prefix(length);
    return true;
}

}  // namespace

bool ReadStatReply(std::string_view reply, CMailBoxTotals& totals) {
    totals = {};
    std::string_view text = SkipWhiteSpace(reply.substr(reply.size() < 3 ? reply.size() : 3));
    CMailBoxTotals read;
    if (!TakeNumber(text, read.messages)) return false;
    if (read.messages == 0) return true;
    text = SkipWhiteSpace(text);
    if (!text.empty() && !TakeNumber(text, read.bytes)) return false;
    totals = read;
    return true;
}
