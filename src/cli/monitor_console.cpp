/*
 * Keeps the counts of a kept run while it goes on and writes its JSON by joining strings.
 * OnMonitorStart has to come before the rounds, since it sets the kind that OnRound tests and
 * zeroes the counts it adds to. MonitorRoundLine works from the probes of one round, while
 * MonitorTableDocument reads the text cells of the finished hop list and takes its round count
 * from the caller.
 */
#include "cli/monitor_console.h"

#include <cstdio>
#include <cstdlib>

#include "cli/console_outputs.h"
#include "cli/machine_text.h"
#include "foundation/command_line.h"
#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "foundation/utc_time_text.h"

namespace {

// Rounds to one decimal, so 12.34 becomes "12.3".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A cell of the table as a JSON number ("12.3", "40"), null when it is empty.
std::string CellNumber(const std::string& cell) {
    // strtod leaves end at the first character it could not use, so "12.3" passes and "12 ms"
    // gives null. An empty cell also leaves end at a '\0', which is why it is tested apart. The
    // cell's own text is written, so its digits stay as shown.
    char* end = nullptr;
    std::strtod(cell.c_str(), &end);
    return !cell.empty() && *end == '\0' ? cell : "null";
}

std::string ParametersObject(const std::string& parameters) {
    std::string json = "{";
    for (const auto& [key, value] : CommandLinePairs(parameters)) {
        // Past the opening brace there is already a pair, so a comma is due.
        if (json.size() > 1) json += ',';
        json += JsonString(key) + ':' + JsonString(value);
    }
    return json + "}";
}

}  // namespace

void CMonitorConsole::OnMonitorStart(EKind kind) {
    m_started = true;
    m_kind = kind;
    m_answers = 0;
    m_rounds = 0;
}

void CMonitorConsole::OnRound(const CMonitorRound& round) {
    ++m_rounds;
    // Counting goes on in every format and for every kind; only the printing below depends on
    // them.
    for (const CMonitorProbe& probe : round.probes) m_answers += probe.answered ? 1 : 0;
    if (m_format == ECliFormat::kJsonLines && m_kind == kTrace) {
        // The flush lets a program reading a pipe see the round at once.
        m_out << MonitorRoundLine("TraceRoute", round) << std::flush;
    }
}

std::string MonitorRoundLine(std::string_view function, const CMonitorRound& round) {
    std::string probes;
    for (const CMonitorProbe& probe : round.probes) {
        if (!probes.empty()) probes += ',';
        probes += "{\"hop\":" + std::to_string(probe.hop) +
                  ",\"address\":" + (probe.answered ? JsonString(probe.address) : "null") +
                  ",\"rtt\":" + (probe.answered ? Number(probe.roundTripMs) : "null") + "}";
    }
    return "{\"type\":\"round\",\"schema\":2,\"function\":" + JsonString(function) +
           ",\"round\":" + std::to_string(round.number) +
           ",\"time\":" + JsonString(UtcTimeText(round.startMs)) + ",\"probes\":[" + probes +
           "]}\n";
}

// The hop rows start with the hop's number; a row without one adds an address to the hop above.
std::string MonitorTableDocument(const CRunRecord& record, int rounds) {
    static constexpr std::pair<EHopColumn, const char*> kFigures[] = {
        {kHopLoss, "loss %"}, {kHopSent, "sent"},   {kHopLast, "last"},   {kHopAvg, "avg"},
        {kHopBest, "best"},   {kHopWorst, "worst"}, {kHopStDev, "stdev"}, {kHopJitter, "jitter"}};
    std::string hops;
    std::string addresses, figures;
    // Until it is closed, figures holds an object without its end brace, and addresses gathers
    // beside it. Empty figures mean that no hop is open, so the call before the first hop adds
    // nothing.
    auto closeHop = [&] {
        if (figures.empty()) return;
        if (!hops.empty()) hops += ',';
        hops += figures + ",\"addresses\":[" + addresses + "]}";
        figures.clear();
        addresses.clear();
    };
    const CMemoryList* list = record.list;
    for (int row = 0; list && row < list->RowCount(); ++row) {
        auto cell = [&](EHopColumn column) { return list->GetCell(row, column); };
        if (!cell(kHopNumber).empty()) {
            closeHop();
            figures = "{\"hop\":" + CellNumber(cell(kHopNumber));
            for (const auto& [column, key] : kFigures) {
                figures += ",\"" + std::string(key) + "\":" + CellNumber(cell(column));
            }
        }
        if (cell(kHopAddress).empty()) continue;
        if (!addresses.empty()) addresses += ',';
        addresses += "{\"address\":" + JsonString(cell(kHopAddress)) +
                     ",\"host name\":" + JsonString(cell(kHopHostName)) + "}";
    }
    // The last hop has no numbered row after it to close it.
    closeHop();
    const std::string errorText = ToTerminalText(record.errorText);
    return "{\"type\":\"table\",\"schema\":2,\"function\":" + JsonString(record.function) +
           ",\"parameters\":" + ParametersObject(record.parameters) +
           ",\"rounds\":" + std::to_string(rounds) + ",\"hops\":[" + hops +
           "],\"error\":{\"code\":" + std::to_string(record.errorCode) +
           ",\"text\":" + JsonString(errorText) +
           "},\"start\":" + JsonString(UtcTimeText(record.start)) + ",\"end\":" +
           EndObject(record.failed, record.errorCode, errorText, record.status, record.end,
                     record.stopped) +
           "}\n";
}
