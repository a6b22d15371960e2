// CMonitorConsole: the monitor output of tarnwick-cli (foundation/monitor_output.h). It counts
// the answers of a kept run, so that a run stopped by Ctrl+C still ends well when it had some,
// and in the JSON lines format prints each finished round of a kept trace as it comes:
//
//   round = { "type": "round", "schema": 2, "function": "TraceRoute", "round": N, "time": TIME,
//             "probes": [ { "hop": N, "address": TEXT | null, "rtt": MS | null }, ... ] }
//
// The final table of a kept trace (both JSON formats) is MonitorTableDocument, from the
// function's list:
//
//   table = { "type": "table", "schema": 2, "function": "TraceRoute", "parameters": { ... },
//             "rounds": N,
//             "hops": [ { "hop": N, "addresses": [ { "address": TEXT, "host name": TEXT } ],
//                         "loss %": X, "sent": N, "last": MS, "avg": MS, "best": MS,
//                         "worst": MS, "stdev": MS, "jitter": MS }, ... ],
//             "error": { "code": N, "text": TEXT }, "start": TIME, "end": END }
//
// Numbers are JSON numbers, times in ms with one decimal; a hop without answers has null
// times, no addresses. TIME is UTC with milliseconds; END is the run document's end object
// (run_document.h). Both kinds have their schemas in data/share/schemas.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "cli/cli_format.h"
#include "cli/run_document.h"
#include "foundation/monitor_output.h"

class CMonitorConsole : public IMonitorOutput {
public:
    CMonitorConsole(std::ostream& out, ECliFormat format) : m_out(out), m_format(format) {}
    void OnMonitorStart(EKind kind) override;
    void OnRound(const CMonitorRound& round) override;

    // A kept run went on (and of which kind), and the answers its rounds had.
    bool Started() const { return m_started; }
    EKind Kind() const { return m_kind; }
    std::int64_t Answers() const { return m_answers; }
    int Rounds() const { return m_rounds; }

private:
    // Not owned: standard output (or a test's stream), which outlives this.
    std::ostream& m_out;
    ECliFormat m_format;
    bool m_started = false;
    EKind m_kind = kPing;
    std::int64_t m_answers = 0;
    int m_rounds = 0;
};

// One round of a kept trace as its JSON line, ended by "\n".
std::string MonitorRoundLine(std::string_view function, const CMonitorRound& round);
// The final table of a kept trace from the run's hop list, ended by "\n".
std::string MonitorTableDocument(const CRunRecord& record, int rounds);
