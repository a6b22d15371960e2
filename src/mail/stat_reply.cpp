#include "mail/stat_reply.h"

namespace {

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                             text.front() == '\n')) {
        text.remove_prefix(1);
    }
    return text;
}

// The leading run of digits, removed from text.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

std::uint32_t ValueOf(std::string_view digits) {
    std::uint32_t value = 0;
    for (char digit : digits) value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    return value;
}

}  // namespace

CMailBoxTotals ReadStatReply(std::string_view reply) {
    CMailBoxTotals totals;
    std::string_view text = SkipBlanks(reply.substr(reply.size() < 3 ? reply.size() : 3));
    std::string_view digits = TakeDigits(text);
    // A count of 0 however written ("0", "00"), or none, ends the reading.
    if (digits.find_first_not_of('0') == std::string_view::npos) return totals;
    totals.messages = ValueOf(digits);
    text = SkipBlanks(text);
    digits = TakeDigits(text);
    if (digits != "0") totals.bytes = ValueOf(digits);
    return totals;
}
