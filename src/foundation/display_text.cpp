#include "foundation/display_text.h"

namespace {

bool IsLineEnd(std::uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

}  // namespace

std::string DisplayText(std::span<const std::uint8_t> chunk) {
    std::string text;
    text.reserve(chunk.size() + chunk.size() / 8);
    std::size_t at = 0;
    while (at < chunk.size()) {
        if (!IsLineEnd(chunk[at])) {
            // A text run; a zero byte ends what is shown of it.
            bool cut = false;
            for (; at < chunk.size() && !IsLineEnd(chunk[at]); ++at) {
                cut = cut || chunk[at] == 0;
                if (!cut) text += static_cast<char>(chunk[at]);
            }
            continue;
        }
        // A line end: CR LF or LF CR as a pair, any other CR or LF alone.
        const bool pair =
            at + 1 < chunk.size() && IsLineEnd(chunk[at + 1]) && chunk[at + 1] != chunk[at];
        at += pair ? 2 : 1;
        text += "\r\n";
    }
    return text;
}
