/*
 * Carries the text, rows and messages of a run to streams, and keeps them in memory for whoever
 * reads them later. CConsoleOutputs makes one list, pane, statistics line and data store per
 * function, and the format decides which of them get a stream. Panes write each piece as it
 * arrives. A list waits until a row is told complete, then prints it once; PrintAtEnd writes the
 * rows left over and, for text, the statistics. Line ends are normalised before control characters
 * are made visible, since a CR would otherwise be shown as a character.
 */
#include "cli/console_outputs.h"

#include <algorithm>

#include "cli/machine_lists.h"
#include "shell/tarnwick_dlg.h"

std::string ToTerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Whole stretches up to each CR at a time: a long answer is converted in bulk.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t cr = std::min(text.find('\r', at), text.size());
        out.append(text, at, cr - at);
        if (cr == text.size()) break;
        // Only a lone CR adds a line feed here. In "a\r\nb" the CR is skipped and the LF is copied
        // with the next stretch, giving "a\nb".
        if (cr + 1 == text.size() || text[cr + 1] != '\n') out += '\n';
        at = cr + 1;
    }
    return out;
}

std::string ToTerminalText(std::string_view text, bool terminal) {
    if (!terminal) return ToTerminalText(text);
    CVisibleText visible;
    return visible.Filter(ToTerminalText(text)) + visible.Flush();
}

void CConsoleTextLine::SetText(std::string_view text) {
    if (m_enabled) m_out << ToTerminalText(text, m_terminal) << '\n' << std::flush;
}

CConsoleTextPane::~CConsoleTextPane() {
    // Writes out what the filter still holds from the last piece, which no later piece will
    // complete.
    if (m_out && m_terminal) *m_out << m_visible.Flush() << std::flush;
}

void CConsoleTextPane::Append(std::string_view text) {
    // The memory copy gets the piece unchanged, before any line end is converted.
    CMemoryTextPane::Append(text);
    if (!m_out || text.empty()) return;
    // A CR LF split over two pieces is one line end.
    if (m_pendingCr && text.front() == '\n') text.remove_prefix(1);
    // A final CR is printed as a line end at once and remembered. After "ab\r", a next piece
    // "\ncd" therefore prints just "cd". An empty piece returns earlier and leaves the flag as it
    // was.
    m_pendingCr = !text.empty() && text.back() == '\r';
    if (m_pendingCr) text.remove_suffix(1);
    const std::string shown = ToTerminalText(text);
    *m_out << (m_terminal ? m_visible.Filter(shown) : shown) << (m_pendingCr ? "\n" : "")
           << std::flush;
}

int CConsoleList::InsertRow(int index, std::string_view itemText) {
    const int row = CMemoryList::InsertRow(index, itemText);
    // The flag goes in at the row's own position, so that the flags of the rows moved down still
    // match them.
    m_printed.insert(m_printed.begin() + row, false);
    return row;
}

void CConsoleList::DeleteAllRows() {
    CMemoryList::DeleteAllRows();
    // The heading flag stays set, so rows filled in again do not get a second heading.
    m_printed.clear();
}

void CConsoleList::RowComplete(int row) {
    if (m_out && row >= 0 && row < RowCount()) PrintRow(*m_out, row);
}

void CConsoleList::Print(std::ostream& out) {
    for (int row = 0; row < RowCount(); ++row) PrintRow(out, row);
    // Reached with the heading still due only when the list has no rows, as PrintRow writes it
    // before the first one.
    if (!m_headingPrinted && !Headings().empty()) PrintLine(out, -1);
    m_headingPrinted = true;
}

namespace {

// A cell on its row's line: line ends and tabs inside it in their visible form ("^M", "^J",
// "^I"), so that every row is one line of tab-separated cells; on a terminal every other
// control character too.
std::string CellText(std::string_view cell, bool terminal) {
    std::string shown;
    shown.reserve(cell.size());
    for (const char c : cell) {
        if (c == '\r' || c == '\n' || c == '\t') {
            shown += '^';
            // Adding '@' (64) gives the letter: a tab is 9, and 73 is 'I'. This has to come before
            // ToTerminalText, which would turn a CR into a real line end.
            shown += static_cast<char>(c + '@');
        } else {
            shown += c;
        }
    }
    return terminal ? ToTerminalText(shown, true) : shown;
}

}  // namespace

void CConsoleList::PrintLine(std::ostream& out, int row) const {
    const std::vector<std::string>& cells = row < 0 ? Headings() : Row(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out << (i ? "\t" : "") << CellText(cells[i], m_terminal);
    }
    out << '\n' << std::flush;
}

void CConsoleList::PrintRow(std::ostream& out, int row) {
    // A row may be told complete more than once, and Print visits all rows again; the flag keeps
    // each to one line.
    if (m_printed[row]) return;
    if (!m_headingPrinted && !Headings().empty()) PrintLine(out, -1);
    m_headingPrinted = true;
    PrintLine(out, row);
    m_printed[row] = true;
}

void CConsoleMessageBox::Show(std::string_view text, EMessageIcon icon) {
    // Information notes are printed too, but they neither count nor replace the last failure's
    // text.
    if (icon != EMessageIcon::Information) {
        ++m_count;
        m_lastText = text;
    }
    m_err << ToTerminalText(text, m_terminal) << '\n' << std::flush;
}

CConsoleOutputs::CConsoleOutputs(std::ostream& out, ECliFormat format, bool terminal)
    : m_out(out), m_format(format), m_terminal(terminal) {
    for (int index = 0; index < IFunctionHost::kFunctionCount; ++index) {
        m_lists.push_back(
            MakeConsoleList(m_format, m_out, CTarnwickDlg::ClientName(index), m_terminal));
        // Outside the text format the pane has no stream, so its text cannot mix with the CSV or
        // JSON lines.
        m_panes.push_back(m_format == ECliFormat::kText
                              ? std::make_unique<CConsoleTextPane>(m_out, m_terminal)
                              : std::make_unique<CConsoleTextPane>());
        m_statistics.push_back(std::make_unique<CMemoryTextLine>());
        m_data.push_back(std::make_unique<CMemoryRunData>());
    }
}

CConsoleOutputs::Outputs CConsoleOutputs::All() const {
    Outputs outputs;
    for (int index = 0; index < IFunctionHost::kFunctionCount; ++index) {
        // These pointers are borrowed: this object keeps ownership and must outlive whoever uses
        // them.
        outputs[index] = {m_lists[index].get(), m_panes[index].get(), m_statistics[index].get(),
                          m_data[index].get()};
    }
    return outputs;
}

void CConsoleOutputs::PrintAtEnd(int function) const {
    if (m_format == ECliFormat::kJson) return;
    for (std::size_t index = 0; index < m_lists.size(); ++index) {
        // A CSV file of a run without rows still has its heading line.
        const bool heading = m_format == ECliFormat::kCsv && static_cast<int>(index) == function;
        if (m_lists[index]->RowCount() > 0 || heading) m_lists[index]->Print(m_out);
    }
    if (m_format != ECliFormat::kText) return;
    for (const auto& statistics : m_statistics) {
        if (!statistics->Text().empty()) {
            m_out << ToTerminalText(statistics->Text(), m_terminal) << '\n';
        }
    }
    m_out << std::flush;
}
