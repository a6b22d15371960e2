/*
 * Checks a sequence in two stages: the first byte sets the length, then the following bytes must
 * fit it.
 */
#include "foundation/utf8_sequence.h"

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // E0 9F would be overlong, and ED A0 begins the surrogates at U+D800.
    if (length == 3 && ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))) {
        return 0;
    }
    // F0 8F would be overlong, and F4 90 would be U+110000.
    if (length == 4 && ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))) {
        return 0;
    }
    return length;
}
