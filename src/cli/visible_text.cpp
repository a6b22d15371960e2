#include "cli/visible_text.h"

namespace {

void AppendControl(std::string& out, unsigned char c) {
    out += '^';
    out += c == 0x7F ? '?' : static_cast<char>(c + '@');
}

// "M-" and the form of the byte less 0x80.
void AppendMeta(std::string& out, unsigned char c) {
    out += "M-";
    const auto low = static_cast<unsigned char>(c & 0x7F);
    if (low < 0x20 || low == 0x7F) {
        AppendControl(out, low);
    } else {
        out += static_cast<char>(low);
    }
}

// The length of the UTF-8 sequence that starts with c; 0 when no sequence starts with it.
std::size_t SequenceLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// True when the bytes after the lead byte fit it (no overlong form, no surrogate, at most
// U+10FFFF), as far as they go.
bool FitsLead(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(sequence[i]))) return false;
    }
    if (sequence.size() < 2) return true;
    const auto second = static_cast<unsigned char>(sequence[1]);
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second < 0xA0;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second < 0x90;
    return true;
}

}  // namespace

std::string CVisibleText::Filter(std::string_view piece) {
    std::string text = std::move(m_pending) + std::string(piece);
    m_pending.clear();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
                AppendControl(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(c);
        const std::string_view sequence = std::string_view(text).substr(i, length);
        if (length == 0 || !FitsLead(sequence)) {
            AppendMeta(out, c);
            ++i;
        } else if (sequence.size() < length) {
            m_pending = std::string(sequence);  // the rest may come with the next piece
            break;
        } else if (c == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0) {
            AppendMeta(out, static_cast<unsigned char>(sequence[1]));  // a C1 control
            i += length;
        } else {
            out += sequence;
            i += length;
        }
    }
    return out;
}

std::string CVisibleText::Flush() {
    std::string out;
    for (const char c : m_pending) AppendMeta(out, static_cast<unsigned char>(c));
    m_pending.clear();
    return out;
}
