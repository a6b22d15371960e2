#include "foundation/shown_pane_text.h"

std::string CShownPaneText::Append(std::string_view piece) {
    std::string shown;
    shown.reserve(piece.size() + piece.size() / kShownLineLimit + 1);
    for (const char c : piece) {
        const bool afterCr = m_afterCr;
        m_afterCr = c == '\r';
        if (c == '\n' && afterCr) continue;  // the second half of CR LF
        if (c == '\r' || c == '\n') {
            shown += '\n';
            m_lineLength = 0;
            continue;
        }
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (m_lineLength >= kShownLineLimit && !continuation) {
            shown += '\n';
            m_lineLength = 0;
        }
        shown += c;
        ++m_lineLength;
    }
    return shown;
}

std::string CShownPaneText::Reset(std::string_view text) {
    *this = {};
    return Append(text);
}
