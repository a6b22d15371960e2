#include "cli/console_outputs.h"

std::string ToTerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

void CConsoleTextLine::SetText(std::string_view text) {
    if (m_enabled) m_out << ToTerminalText(text) << '\n' << std::flush;
}

void CConsoleTextPane::Append(std::string_view text) {
    CMemoryTextPane::Append(text);
    if (text.empty()) return;
    // A CR LF split over two pieces is one line end.
    if (m_pendingCr && text.front() == '\n') text.remove_prefix(1);
    m_pendingCr = !text.empty() && text.back() == '\r';
    if (m_pendingCr) text.remove_suffix(1);
    m_out << ToTerminalText(text) << (m_pendingCr ? "\n" : "") << std::flush;
}

void CConsoleList::Print(std::ostream& out) const {
    auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "\t" : "") << cells[i];
        out << '\n';
    };
    if (!Headings().empty()) line(Headings());
    for (int row = 0; row < RowCount(); ++row) line(Row(row));
    out << std::flush;
}

void CConsoleMessageBox::Show(std::string_view text, EMessageIcon) {
    ++m_count;
    m_err << ToTerminalText(text) << '\n' << std::flush;
}
