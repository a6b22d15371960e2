/*
 * Renders result lists and run figures as JSON text. TypedRow chooses the conversion of a cell
 * from the heading of its column, and RunSummary chooses the summary from the function name. Echo
 * lists are told apart by their headings, and RoundTrip decides for them whether a row was
 * answered; the typed rows and the Ping and TraceRoute summaries all rest on that one decision.
 * Measured figures pass through JsonNumber, and a figure that is absent becomes null, not zero. No
 * state is kept between calls.
 */
#include "cli/typed_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "cli/machine_text.h"
#include "cli/reply_records.h"
#include "cli/run_document.h"
#include "foundation/result_columns.h"

namespace {

// The "Msg Type" heading marks an echo list. The answer changes how TypedRow treats "TTL" and
// "Time" and whether it adds "answered" and "lost".
bool IsEchoList(const CMemoryList& list) {
    const std::vector<std::string>& headings = list.Headings();
    return std::find(headings.begin(), headings.end(), "Msg Type") != headings.end();
}

// The figures of a kept trace's hop table, in milliseconds with one decimal.
bool IsMillisecondColumn(const std::string& heading) {
    return heading == "Last" || heading == "Avg" || heading == "Best" || heading == "Worst" ||
           heading == "StDev" || heading == "Jitter";
}

// "Host Name" -> "host_name"; "#" -> "number"; "Response Message" -> "response"; a kept
// trace's "Loss %" -> "loss_percent" and "Avg" -> "avg_ms".
std::string KeyOf(const std::string& heading, bool echo) {
    if (heading == "#") return "number";
    if (heading == "Response Message") return "response";
    // In a list that is not an echo list, "Time" falls through to the general form and becomes
    // "time".
    if (echo && heading == "Time") return "rtt_ms";
    if (heading == "Loss %") return "loss_percent";
    std::string key;
    for (char c : heading) {
        // Lower case is worked out for ASCII by hand, so the keys do not depend on the locale.
        key += c == ' ' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return IsMillisecondColumn(heading) ? key + "_ms" : key;
}

// The whole text must be one number: an empty cell, "x", "12ms", a leading blank or a value too
// large for long long gives no value, which ends up as null in the JSON.
std::optional<long long> WholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsNumberColumn(const std::string& heading) {
    return heading == "#" || heading == "Number" || heading == "Port" || heading == "TTL" ||
           heading == "Time" || heading == "Hop" || heading == "Sent";
}

// Like WholeNumber, but for fractions: from_chars expects a point in every locale. It also accepts
// "inf" and "nan", which JsonNumber later writes as null.
std::optional<double> DecimalNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// What stands in a name cell when there is no name.
bool IsNoName(const std::string& text) {
    // The last two texts are reasons for a lost request, held in the host cell of an echo row.
    // TypedRow gives null for the name and puts the reason under "lost".
    return text.empty() || text == "Unavailable" || text == "Not available" ||
           text == "No response" || text == "Message too long";
}

std::string NumberOrNull(std::optional<double> value) {
    return value ? JsonNumber(*value) : "null";
}

// Splits at runs of blanks, so "TCP  tcp6" gives ["TCP","tcp6"] and an empty cell gives [].
std::string AliasesArray(std::string_view text) {
    std::string json = "[";
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        // For the last word find returns npos, which min cuts down to the end of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        json += (json.size() > 1 ? "," : "") + JsonString(text.substr(at, end - at));
        at = end;
    }
    return json + "]";
}

// The value stored beside the cell goes before its text, since the text may be coarser: a cell
// that shows "0" can carry 0.043. Text that is no whole number gives no value.
std::optional<double> CellNumber(const CMemoryList& list, int row, std::size_t column) {
    if (const std::optional<double> value = list.CellValue(row, column)) return value;
    const std::vector<std::string>& cells = list.Row(row);
    if (column >= cells.size()) return std::nullopt;
    if (const auto whole = WholeNumber(cells[column])) return static_cast<double>(*whole);
    return std::nullopt;
}

// The round trip of an echo row that was answered (its TTL shown); none for a lost request.
std::optional<double> RoundTrip(const CMemoryList& list, int row) {
    const std::vector<std::string>& headings = list.Headings();
    const auto ttl = std::find(headings.begin(), headings.end(), "TTL");
    const auto time = std::find(headings.begin(), headings.end(), "Time");
    if (ttl == headings.end() || time == headings.end()) return std::nullopt;
    // The TTL cell is the test, not the time: a time cell alone does not make the row count as
    // answered.
    if (!CellNumber(list, row, static_cast<std::size_t>(ttl - headings.begin()))) {
        return std::nullopt;
    }
    return CellNumber(list, row, static_cast<std::size_t>(time - headings.begin()));
}

// Each row counts as one request sent, and only rows with a round trip count as received and enter
// the times. The four time figures stay unset without an answer, which also avoids dividing by
// zero.
std::string PingSummary(const CMemoryList& list) {
    std::vector<double> times;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (const auto time = RoundTrip(list, row)) times.push_back(*time);
    }
    const int sent = list.RowCount();
    const int received = static_cast<int>(times.size());
    std::optional<double> minimum, average, maximum, deviation;
    if (!times.empty()) {
        minimum = *std::min_element(times.begin(), times.end());
        maximum = *std::max_element(times.begin(), times.end());
        double sum = 0;
        for (double time : times) sum += time;
        average = sum / received;
        double squares = 0;
        for (double time : times) squares += (time - *average) * (time - *average);
        // Divides by the number of answers, not by one less, so a single answer gives a deviation
        // of 0. For 0.043 and 2.5 the mean is 1.2715 and the deviation 1.2285.
        deviation = std::sqrt(squares / received);
    }
    // The 100.0 keeps the division in floating point: 3 sent and 2 received give 33.333. Without a
    // request there is no ratio, hence null.
    const std::string loss = sent == 0 ? "null" : JsonNumber(100.0 * (sent - received) / sent);
    return "{\"sent\":" + std::to_string(sent) + ",\"received\":" + std::to_string(received) +
           ",\"loss_percent\":" + loss + ",\"min_ms\":" + NumberOrNull(minimum) +
           ",\"avg_ms\":" + NumberOrNull(average) + ",\"max_ms\":" + NumberOrNull(maximum) +
           ",\"stddev_ms\":" + NumberOrNull(deviation) + "}";
}

std::string TraceSummary(const CMemoryList& list) {
    int answered = 0;
    for (int row = 0; row < list.RowCount(); ++row) answered += RoundTrip(list, row).has_value();
    const int last = list.RowCount() - 1;
    // Only the last row tells whether the target replied. In an empty list last is -1, and the
    // check keeps GetCell from being called with it.
    const bool reached = last >= 0 && list.GetCell(last, kEchoMsgType) == "Echo Reply";
    return "{\"hops\":" + std::to_string(list.RowCount()) +
           ",\"answered\":" + std::to_string(answered) +
           ",\"reached\":" + (reached ? "true" : "false") + "}";
}

std::string ScanSummary(const CMemoryList& list, const CMemoryRunData& data) {
    return "{\"rows\":" + std::to_string(list.RowCount()) +
           ",\"open\":" + NumberOrNull(data.Figure("open")) +
           ",\"closed\":" + NumberOrNull(data.Figure("closed")) +
           ",\"silent\":" + NumberOrNull(data.Figure("silent")) + "}";
}

std::string TimeSummary(const CMemoryRunData& data) {
    const std::optional<double> server = data.Figure("server_time_s");
    const auto moment = [](double seconds) {
        return std::chrono::system_clock::time_point(
            std::chrono::milliseconds(static_cast<std::int64_t>(std::floor(seconds * 1000))));
    };
    return "{\"server_time\":" + (server ? JsonString(UtcTimeText(moment(*server))) : "null") +
           ",\"offset_ms\":" + NumberOrNull(data.Figure("offset_ms")) +
           ",\"round_trip_ms\":" + NumberOrNull(data.Figure("round_trip_ms")) +
           ",\"stratum\":" + NumberOrNull(data.Figure("stratum")) + "}";
}

}  // namespace

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[64];
    // Three fixed decimals are written and then trimmed: 64 becomes "64.000", then "64.", then
    // "64". The point is always there, so trimming zeros cannot eat into a whole number such as
    // 100.
    const double rounded = std::round(value * 1000.0) / 1000.0;
    const auto result =
        std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 3);
    std::string json(text, result.ptr);
    json.erase(json.find_last_not_of('0') + 1);
    if (json.back() == '.') json.pop_back();
    // A small negative value such as -0.0001 rounds to minus zero, which would otherwise appear as
    // "-0".
    return json == "-0" ? "0" : json;
}

std::string TypedRow(const CMemoryList& list, int row) {
    const bool echo = IsEchoList(list);
    const std::vector<std::string>& headings = list.Headings();
    const std::vector<std::string>& cells = list.Row(row);
    std::string json = "{";
    for (std::size_t column = 0; column < headings.size(); ++column) {
        const std::string& heading = headings[column];
        // A row may hold fewer cells than there are headings; the rest read as empty, so every
        // object still has all its keys.
        const std::string cell = column < cells.size() ? cells[column] : "";
        std::string value;
        if (echo && (heading == "TTL" || heading == "Time")) {
            // A lost request's row has neither: its cells may hold the last answer's figures.
            const bool answered = RoundTrip(list, row).has_value();
            value = NumberOrNull(answered ? CellNumber(list, row, column) : std::nullopt);
        } else if (IsNumberColumn(heading)) {
            value = NumberOrNull(CellNumber(list, row, column));
        } else if (heading == "Loss %" || IsMillisecondColumn(heading)) {
            value = NumberOrNull(DecimalNumber(cell));
        } else if (heading == "Aliases") {
            value = AliasesArray(cell);
        } else if (heading == "Host Name" && IsNoName(cell)) {
            value = "null";
        } else {
            value = cell.empty() ? "null" : JsonString(cell);
        }
        json += (column ? "," : "") + JsonString(KeyOf(heading, echo)) + ':' + value;
    }
    if (echo) {
        const bool answered = RoundTrip(list, row).has_value();
        const std::string host = list.GetCell(row, kEchoHostName);
        // For an unanswered row the host cell supplies the reason. An answered row, or one whose
        // host cell is empty, has null here.
        json += std::string(",\"answered\":") + (answered ? "true" : "false") +
                ",\"lost\":" + (answered || host.empty() ? "null" : JsonString(host));
    }
    return json + "}";
}

std::string TypedRows(const CMemoryList& list) {
    std::string json = "[";
    for (int row = 0; row < list.RowCount(); ++row) json += (row ? "," : "") + TypedRow(list, row);
    return json + "]";
}

std::string RunSummary(std::string_view function, const CMemoryList& list,
                       const CMemoryRunData& data) {
    if (function == "Ping") return PingSummary(list);
    if (function == "TraceRoute") return TraceSummary(list);
    if (function == "NetScanner") return ScanSummary(list, data);
    if (function == "Time") return TimeSummary(data);
    // The replies come from the messages of the run data; the list is not used.
    if (function == "NSLookUp") return RepliesSummary(data.Messages());
    if (function == "DBScanner") return "{\"rows\":" + std::to_string(list.RowCount()) + "}";
    return "null";
}
