#include "foundation/display_text.h"

#include <algorithm>
#include <cstring>

void CDisplayTextStream::Append(std::span<const std::uint8_t> chunk, std::string& out) {
    const auto* bytes = reinterpret_cast<const char*>(chunk.data());
    const std::size_t size = chunk.size();
    if (size == 0) return;
    out.reserve(out.size() + size + size / 8);
    // The next CR, LF and zero byte, each searched for once over the chunk's bytes.
    auto next = [&](char byte, std::size_t from) {
        const void* found = std::memchr(bytes + from, byte, size - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
    };
    std::size_t nextCr = next('\r', 0), nextLf = next('\n', 0), nextZero = next('\0', 0);
    std::size_t at = 0;
    while (at < size) {
        if (nextCr < at) nextCr = next('\r', at);
        if (nextLf < at) nextLf = next('\n', at);
        const std::size_t end = std::min(nextCr, nextLf);
        if (end > at) {
            // A text run (perhaps the rest of one that began in an earlier chunk); a zero byte
            // ends what is shown of it.
            if (nextZero < at) nextZero = next('\0', at);
            if (!m_cut) {
                const std::size_t shown = std::min(nextZero, end);
                out.append(bytes + at, shown - at);
                m_cut = shown < end;
            }
            m_lineEnd = 0;
            at = end;
            continue;
        }
        m_cut = false;
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (m_lineEnd != 0 && byte != m_lineEnd) {
            m_lineEnd = 0;  // the second byte of a CR LF or LF CR pair
        } else {
            out += "\r\n";
            m_lineEnd = byte;
        }
        ++at;
    }
}

std::string DisplayText(std::span<const std::uint8_t> chunk) {
    std::string text;
    CDisplayTextStream().Append(chunk, text);
    return text;
}
