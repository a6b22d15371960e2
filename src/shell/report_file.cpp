/*
 * Supplies what saving a report needs: the dialog's filters, the test for a comma-separated path,
 * the list's text in that form and the writing itself. ListCsv only builds text, which goes to
 * disk through Save like any other report.
 */
#include "shell/report_file.h"

#include "foundation/csv_cell.h"
#include "platform/replace_file.h"

namespace {

void AppendRow(std::string& csv, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) csv += ',';
        csv += CsvCell(cells[i]);
    }
    csv += "\r\n";
}

}  // namespace

std::string_view CReportFile::Filter(bool offersCsv) {
    if (offersCsv) {
        return "Text Files (*.txt)|*.txt|Comma Separated Values (*.csv)|*.csv|"
               "All Files (*.*)|*.*||";
    }
    return "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
}

bool CReportFile::IsCsvPath(std::string_view path) {
    // The length is tested first, since size() - 4 would wrap around for a shorter path.
    return path.size() >= 4 && path.substr(path.size() - 4) == ".csv";
}

bool CReportFile::Save(const std::string& path, std::string_view text, std::string& failure) {
    // failure is set only when the write fails; after a success it keeps what the caller had in
    // it.
    if (platform::ReplaceFile(path, text)) return true;
    failure = "Cannot create " + path;
    return false;
}

std::string CReportFile::ListCsv(const IListOutput& list, const std::vector<std::string>& headings) {
    std::string csv;
    AppendRow(csv, headings);
    for (int row = 0; row < list.RowCount(); ++row) {
        std::vector<std::string> cells;
        cells.reserve(headings.size());
        // The headings set the width, so each row has as many cells as the heading row.
        for (std::size_t column = 0; column < headings.size(); ++column) {
            cells.push_back(list.GetCell(row, static_cast<int>(column)));
        }
        AppendRow(csv, cells);
    }
    return csv;
}
