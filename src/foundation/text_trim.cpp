/*
 * Trims typed text and skips the white space of protocol text.
 */
#include "foundation/text_trim.h"

std::string TrimmedText(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone ends here, so the search from the end below finds a character: " ab "
    // gives 2 + 1 - 1 = 2 characters.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) + 1 - first));
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view SkipWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    return text;
}
