/*
 * Turns a report text into printed pages in steps: Lines splits it, ExpandTabs fixes the columns,
 * Break cuts what is too wide, and Paginate stacks the pieces and opens pages as they fill. Tabs
 * must be expanded before breaking, because Break counts every character as one column.
 */
#include "shell/report_layout.h"

#include <algorithm>

#include "foundation/version.h"

std::string CReportLayout::Header() {
    return std::string("Tarnwick Version ") + kTarnwickVersion;
}

std::string CReportLayout::ExpandTabs(std::string_view line) {
    constexpr std::size_t kTabWidth = 8;
    std::string expanded;
    expanded.reserve(line.size());
    std::size_t column = 0;
    for (const char c : line) {
        if (c == '\t') {
            // At column 3 a tab gives 5 blanks; at column 8 it gives a full 8.
            const std::size_t blanks = kTabWidth - column % kTabWidth;
            expanded.append(blanks, ' ');
            column += blanks;
            continue;
        }
        expanded.push_back(c);
        // The continuation bytes of a UTF-8 character take no column of their own.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    return expanded;
}

// The views point into text, which must outlive them. "a\r\n\nb" gives "a", an empty line and "b".
std::vector<std::string_view> CReportLayout::Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.push_back(text.substr(0, end));
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(next);
    }
    return lines;
}

std::vector<std::string> CReportLayout::Break(const std::string& line, int columns) {
    std::vector<std::string> pieces;
    std::size_t start = 0;  // of the piece being filled
    std::size_t blank = std::string::npos;  // the last blank in it
    int column = 0;
    for (std::size_t i = 0; columns > 0 && i < line.size(); ++i) {
        // Skipping continuation bytes also keeps a cut from falling inside a UTF-8 character.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        // Tested before the next character is counted, so a line that fills the width exactly
        // stays whole.
        if (column == columns) {
            // With 5 columns "ab cd ef" becomes "ab " and "cd ef". Without a usable blank the cut
            // is at i.
            const std::size_t end = blank != std::string::npos && blank > start ? blank + 1 : i;
            pieces.push_back(line.substr(start, end - start));
            start = end;
            column = 0;
            // Characters after the blank move to the new piece and must be counted again, here
            // "cd" as 2.
            for (std::size_t j = start; j < i; ++j) {
                if ((static_cast<unsigned char>(line[j]) & 0xC0) != 0x80) ++column;
            }
            blank = std::string::npos;
        }
        if (line[i] == ' ') blank = i;
        ++column;
    }
    // Runs for an empty line too, so a blank line still yields one piece and takes its height.
    pieces.push_back(line.substr(start));
    return pieces;
}

std::vector<CPrintedPage> CReportLayout::Paginate(std::string_view text,
                                                  const CPrintMetrics& metrics) {
    const int lineHeight = std::max(metrics.lineHeight, 1);
    const int firstTop = 4 * lineHeight;
    // With a page height of 100 and a line height of 10, lines start at 40 and 50, and a top of 60
    // opens the next page.
    const int usableBottom = metrics.pageHeight - 4 * lineHeight;
    std::vector<CPrintedPage> pages;
    int top = firstTop;
    for (const std::string_view line : Lines(text)) {
        for (std::string& piece : Break(ExpandTabs(line), metrics.columns)) {
            // A page too small for one line still takes one, so every page makes progress.
            if (pages.empty() || top >= usableBottom) {
                const int number = static_cast<int>(pages.size()) + 1;
                pages.push_back({number, "Page " + std::to_string(number),
                                 metrics.pageHeight - lineHeight, {}});
                top = firstTop;
            }
            pages.back().lines.push_back({top, std::move(piece)});
            top += lineHeight;
        }
    }
    return pages;
}
