// The JSON form of one function run, as tarnwick-cli --format json|jsonl writes it (schema 2):
//
//   run = { "type": "run", "schema": 2, "function": NAME, "parameters": { KEY: VALUE, ... },
//           "columns": [ HEADING, ... ], "rows": [ { HEADING: CELL, ... }, ... ],
//           "results": [ TYPED-ROW, ... ], "summary": FIGURES|null,
//           "text": TEXT, "statistics": TEXT, "error": { "code": N, "text": TEXT },
//           "start": TIME, "end": END [, "rdap": OBJECT] }
//   end = { "reason": "finished"|"stopped"|"failed"|"timeout", "code": N, "text": TEXT|null,
//           "status": N, "time": TIME }
//   row = { "type": "row", "schema": 2, "function": NAME, "row": { HEADING: CELL, ... },
//           "result": TYPED-ROW }
//
// The headed keys keep the texts the window shows (rows, text, statistics), so scripts written
// for them keep working; the typed keys beside them (results, summary: typed_rows.h) hold the
// same as numbers, booleans and nulls. Schema 1 had "end" as the time alone; it is now the
// object above, its time in "time". The parameters are the pairs of the page's parameter string
// as the run used it ("Address" its host; a switch without value ""), the first of a key given
// twice; DBScanner, whose page has none, has {}. Text is what the text pane holds at the end
// (line ends "\n"; bounded as every pane is), statistics the statistics line's last text, error
// the run's last error code (0 none) and the text of the last message it showed ("" none).
// In "end" the code is that error code, the text that message (null none) and the status the
// exit status of the program. Times are UTC, "2026-12-18T19:50:07.125Z". A WhoIs run that had
// an RDAP answer adds its object as "rdap". The document owns nothing: it reads the outputs it
// is given.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "foundation/failure_codes.h"
#include "foundation/memory_outputs.h"

struct CRunRecord {
    // Not owned: the function's name is a static text; the outputs are the console's, which outlive
    // the record.
    std::string_view function;  // the name in parameter strings ("Quote Of The Day")
    std::string parameters{};   // the page's parameter string
    const CMemoryList* list = nullptr;
    const CMemoryTextPane* pane = nullptr;
    const CMemoryTextLine* statistics = nullptr;
    const CMemoryRunData* data = nullptr;  // figures and messages the engine gave
    int errorCode = failure_code::kNoFailure;
    std::string errorText{};
    std::string answerJson{};  // a JSON value of the function's own, written as "rdap" (WhoIs)
    bool stopped = false;  // by Ctrl+C before the run had finished
    bool failed = false;   // it did not start, showed a failure, ended with an error code, or
                           // its report could not be written
    int status = exit_status::kSuccess;  // the exit status

    std::chrono::system_clock::time_point start{}, end{};
};

// The run as one JSON object on one line, ended by "\n".
std::string RunDocument(const CRunRecord& record);
// Why the run ended, as "end" tells it: a failure with the time-out's code (10060), or whose
// text names it ("returned error 10060"), is "timeout".
std::string_view EndReason(bool stopped, bool failed, int code, std::string_view errorText);
// The end object: the reason (EndReason), the code, the text (null when ""), the status, the time.
std::string EndObject(bool failed, int code, std::string_view text, int status,
                      std::chrono::system_clock::time_point time, bool stopped = false);
// A row of a list as one JSON line ("type": "row"), ended by "\n".
std::string RowLine(std::string_view function, const CMemoryList& list, int row);
// A moment as UTC with milliseconds: "2026-12-18T19:50:07.125Z".
std::string UtcTimeText(std::chrono::system_clock::time_point when);
