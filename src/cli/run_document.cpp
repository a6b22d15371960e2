/*
 * Writes a function run as JSON, from a record that points to the outputs the run filled.
 * RunDocument joins the parameters, the rows as text and as typed values, the pane texts and the
 * end object; RowLine writes a single row through the same RowObject. EndObject gets its reason
 * from EndReason. The outputs are only read, and have to live until the call returns.
 */
#include "cli/run_document.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "cli/console_outputs.h"
#include "cli/machine_text.h"
#include "cli/typed_rows.h"
#include "foundation/command_line.h"
#include "foundation/utc_time_text.h"
#include "platform/socket_errors.h"

namespace {

// The headings decide the keys: a row shorter than them is filled up with "", and cells beyond the
// last heading are left out.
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
        // The key is already in the set, so the first pair sees a size of 1 and gets no comma.
        if (seen.size() > 1) json += ',';
        json += JsonString(key) + ':' + JsonString(value);
    }
    return json + "}";
}

}  // namespace

// The cast cuts off what is below a millisecond, and the count goes to the overload that takes a
// number.
std::string UtcTimeText(std::chrono::system_clock::time_point when) {
    return UtcTimeText(
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
}

// The order matters: a stop wins even over a failure, and the code and text are looked at only
// when the run failed.
std::string_view EndReason(bool stopped, bool failed, int code, std::string_view errorText) {
    if (stopped) return "stopped";
    if (!failed) return "finished";
    // The time-out may stand in the text alone, with another code beside it, so either one is
    // enough.
    const bool timeout =
        code == platform::WSAETIMEDOUT ||
        errorText.find("error " + std::to_string(platform::WSAETIMEDOUT)) != std::string_view::npos;
    return timeout ? "timeout" : "failed";
}

std::string EndObject(bool failed, int code, std::string_view text, int status,
                      std::chrono::system_clock::time_point time, bool stopped) {
    // The reason is one of four fixed plain words, so it needs no escaping.
    return "{\"reason\":\"" + std::string(EndReason(stopped, failed, code, text)) +
           "\",\"code\":" + std::to_string(code) +
           ",\"text\":" + (text.empty() ? "null" : JsonString(text)) +
           ",\"status\":" + std::to_string(status) + ",\"time\":" + JsonString(UtcTimeText(time)) +
           "}";
}

std::string RowLine(std::string_view function, const CMemoryList& list, int row) {
    return "{\"type\":\"row\",\"schema\":2,\"function\":" + JsonString(function) +
           ",\"row\":" + RowObject(list, row) + ",\"result\":" + TypedRow(list, row) + "}\n";
}

std::string RunDocument(const CRunRecord& record) {
    const CMemoryRunData none;
    const CMemoryRunData& data = record.data ? *record.data : none;
    // Without a list these starting values are what the document shows, so it stays valid JSON.
    std::string columns, rows, results = "[]",
                               summary = RunSummary(record.function, CMemoryList(), data);
    if (record.list) {
        results = TypedRows(*record.list);
        summary = RunSummary(record.function, *record.list, data);
        for (const std::string& heading : record.list->Headings()) {
            // Even an empty heading adds its two quotes, so columns is empty only before the first
            // one.
            columns += (columns.empty() ? "" : ",") + JsonString(heading);
        }
        for (int row = 0; row < record.list->RowCount(); ++row) {
            rows += (row ? "," : "") + RowObject(*record.list, row);
        }
    }
    const std::string text = record.pane ? ToTerminalText(record.pane->Text()) : "";
    const std::string statistics =
        record.statistics ? ToTerminalText(record.statistics->Text()) : "";
    // Converted once for both places, so "error" and "end" agree; an empty text is "" in the first
    // and null in the second.
    const std::string errorText = ToTerminalText(record.errorText);
    const std::string end = EndObject(record.failed, record.errorCode, errorText, record.status,
                                      record.end, record.stopped);
    // answerJson goes in as it is, without escaping, so it must be a complete JSON value without
    // line breaks, or the run is no longer one line.
    return "{\"type\":\"run\",\"schema\":2,\"function\":" + JsonString(record.function) +
           ",\"parameters\":" + ParametersObject(record.parameters) + ",\"columns\":[" + columns +
           "],\"rows\":[" + rows + "],\"results\":" + results + ",\"summary\":" + summary +
           ",\"text\":" + JsonString(text) +
           ",\"statistics\":" + JsonString(statistics) +
           ",\"error\":{\"code\":" + std::to_string(record.errorCode) +
           ",\"text\":" + JsonString(errorText) +
           "},\"start\":" + JsonString(UtcTimeText(record.start)) + ",\"end\":" + end +
           (record.answerJson.empty() ? "" : ",\"rdap\":" + record.answerJson) + "}\n";
}
