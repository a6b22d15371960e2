#include "foundation/outputs.h"

#include "foundation/program_trace.h"

void RichEditOut(ITextPane* pane, std::string_view text) {
    WriteTrace("RichEditOut()");
    if (pane) pane->Append(text);
}

void BoundPaneText(std::string& text) {
    if (text.size() <= ITextPane::kTextPaneLimit) return;
    std::size_t cut = text.size() - ITextPane::kTextPaneKeep;
    const std::size_t lineStart = text.find('\n', cut);
    if (lineStart != std::string::npos && lineStart + 1 < text.size()) {
        cut = lineStart + 1;
    } else {
        // One line longer than what is kept: not inside a character.
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    }
    text.erase(0, cut);
}
