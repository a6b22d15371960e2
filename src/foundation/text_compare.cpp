/*
 * Compares and lowers text byte by byte, changing only A-Z, so other bytes, those of UTF-8
 * characters included, must match exactly.
 */
#include "foundation/text_compare.h"

#include <algorithm>

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameTextIgnoringCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right,
                              [](char l, char r) { return LowerAscii(l) == LowerAscii(r); });
}

bool LessIgnoringCase(std::string_view left, std::string_view right) {
    // Letters compare in lower case, so "_" sorts before "B"; a text that is the start of another
    // comes first.
    return std::ranges::lexicographical_compare(
        left, right, [](char l, char r) { return LowerAscii(l) < LowerAscii(r); });
}

std::string LowerCaseText(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}
