#include "foundation/utf8_cut.h"

namespace {

bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;  // 10xxxxxx
}

}  // namespace

std::string_view CutAtCharacter(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    std::size_t start = most;
    while (start > 0 && most - start < 3 && Continues(text[start])) --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Only a character that starts before the cut and ends after it is left out whole.
    if (start < most && lead >= 0xC0 && start + length > most) return text.substr(0, start);
    return text.substr(0, most);
}
