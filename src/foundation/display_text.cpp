#include "foundation/display_text.h"

#include <cstring>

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
            std::size_t end = at;
            while (end < chunk.size() && !IsLineEnd(chunk[end])) ++end;
            const std::uint8_t* run = chunk.data() + at;
            const void* zero = std::memchr(run, 0, end - at);
            const std::size_t shown =
                zero ? static_cast<const std::uint8_t*>(zero) - run : end - at;
            text.append(reinterpret_cast<const char*>(run), shown);
            at = end;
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
