/*
 * Gives each output format its own way to write a list line, while CConsoleList still decides when
 * a line is due and keeps it from being printed twice.
 */
#include "cli/machine_lists.h"

#include "cli/machine_text.h"
#include "cli/run_document.h"

void CCsvList::PrintLine(std::ostream& out, int row) const {
    out << CsvLine(row < 0 ? Headings() : Row(row)) << std::flush;
}

void CJsonLinesList::PrintLine(std::ostream& out, int row) const {
    // The heading call (row -1) writes nothing, yet the base class marks the heading as done.
    if (row >= 0) out << RowLine(m_function, *this, row) << std::flush;
}

std::unique_ptr<CConsoleList> MakeConsoleList(ECliFormat format, std::ostream& out,
                                              std::string_view function, bool terminal) {
    switch (format) {
        case ECliFormat::kText:
            return std::make_unique<CConsoleList>(out, terminal);
        case ECliFormat::kCsv:
            return std::make_unique<CCsvList>(out);
        case ECliFormat::kJsonLines:
            return std::make_unique<CJsonLinesList>(out, function);
        case ECliFormat::kJson:
            break;
    }
    // Without a stream, completed rows are kept but not printed.
    return std::make_unique<CConsoleList>();
}
