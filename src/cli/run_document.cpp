#include "cli/run_document.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "cli/console_outputs.h"
#include "cli/machine_text.h"
#include "foundation/command_line.h"
#include "foundation/utc_time_text.h"

namespace {

std::string RowObject(const CMemoryList& list, int row) {
    std::string json = "{";
    const std::vector<std::string>& cells = list.Row(row);
    const std::vector<std::string>& headings = list.Headings();
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (i) json += ',';
        json += JsonString(headings[i]) + ':' + JsonString(i < cells.size() ? cells[i] : "");
    }
    return json + "}";
}

std::string ParametersObject(const std::string& parameters) {
    std::string json = "{";
    std::set<std::string> seen;
    for (const auto& [key, value] : CommandLinePairs(parameters)) {
        if (!seen.insert(key).second) continue;  // the first of a key counts
        if (seen.size() > 1) json += ',';
        json += JsonString(key) + ':' + JsonString(value);
    }
    return json + "}";
}

}  // namespace

std::string UtcTimeText(std::chrono::system_clock::time_point when) {
    return UtcTimeText(
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
}

std::string RowLine(std::string_view function, const CMemoryList& list, int row) {
    return "{\"type\":\"row\",\"function\":" + JsonString(function) +
           ",\"row\":" + RowObject(list, row) + "}\n";
}

std::string RunDocument(const CRunRecord& record) {
    std::string columns, rows;
    if (record.list) {
        for (const std::string& heading : record.list->Headings()) {
            columns += (columns.empty() ? "" : ",") + JsonString(heading);
        }
        for (int row = 0; row < record.list->RowCount(); ++row) {
            rows += (row ? "," : "") + RowObject(*record.list, row);
        }
    }
    const std::string text = record.pane ? ToTerminalText(record.pane->Text()) : "";
    const std::string statistics =
        record.statistics ? ToTerminalText(record.statistics->Text()) : "";
    return "{\"type\":\"run\",\"function\":" + JsonString(record.function) +
           ",\"parameters\":" + ParametersObject(record.parameters) + ",\"columns\":[" + columns +
           "],\"rows\":[" + rows + "],\"text\":" + JsonString(text) +
           ",\"statistics\":" + JsonString(statistics) +
           ",\"error\":{\"code\":" + std::to_string(record.errorCode) +
           ",\"text\":" + JsonString(ToTerminalText(record.errorText)) +
           "},\"start\":" + JsonString(UtcTimeText(record.start)) +
           ",\"end\":" + JsonString(UtcTimeText(record.end)) + "}\n";
}
