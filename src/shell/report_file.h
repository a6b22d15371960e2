// CReportFile: Save of the main window and of the Winsock Information dialog without the file
// dialog: the dialog's title and filters, the text written as it stands, and the list functions'
// comma-separated form (the column headings, then one row per list line).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/outputs.h"

class CReportFile {
public:
    static constexpr char kDefaultName[] = "Output";
    static constexpr char kDefaultExtension[] = "txt";
    static constexpr char kTitle[] = "Save As";
    // The file dialog's filters ("Text|patterns|...||"); the text form first, as the default.
    // The list functions also offer comma-separated values, written for a path ending ".csv".
    static std::string_view Filter(bool offersCsv);
    static bool IsCsvPath(std::string_view path);

    // Writes text byte for byte; an existing file is replaced. On failure the answer is
    // "Cannot create " and the path, and nothing of the text is left behind.
    static bool Save(const std::string& path, std::string_view text, std::string& failure);

    // The list as comma-separated values: the headings, then each row; a cell with a comma, a
    // quote or a line end is quoted with its quotes doubled. Lines end with CR LF.
    static std::string ListCsv(const IListOutput& list, const std::vector<std::string>& headings);
};
