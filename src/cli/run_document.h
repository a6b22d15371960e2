// The JSON form of one function run, as tarnwick-cli --format json|jsonl writes it:
//
//   run = { "type": "run", "function": NAME, "parameters": { KEY: VALUE, ... },
//           "columns": [ HEADING, ... ], "rows": [ { HEADING: CELL, ... }, ... ],
//           "text": TEXT, "statistics": TEXT, "error": { "code": N, "text": TEXT },
//           "start": TIME, "end": TIME [, "rdap": OBJECT] }
//   row = { "type": "row", "function": NAME, "row": { HEADING: CELL, ... } }
//
// Values are strings but the error code, a number. The parameters are the pairs of the page's
// parameter string as the run used it ("Address" its host; a switch without value ""), the
// first of a key given twice; DBScanner, whose page has none, has {}. Text is what the text
// pane holds at the end (line ends "\n"; bounded as every pane is), statistics the statistics line's last text, error the run's last error
// code (0 none) and the text of the last message it showed ("" none); times are UTC,
// "2026-12-18T19:50:07.125Z"; a WhoIs run that had an RDAP answer adds its object as "rdap".
// The document owns nothing: it reads the outputs it is given.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "foundation/memory_outputs.h"

struct CRunRecord {
    std::string_view function;  // the name in parameter strings ("Quote Of The Day")
    std::string parameters{};   // the page's parameter string
    const CMemoryList* list = nullptr;
    const CMemoryTextPane* pane = nullptr;
    const CMemoryTextLine* statistics = nullptr;
    int errorCode = 0;
    std::string errorText{};
    std::string answerJson{};  // a JSON value of the function's own, written as "rdap" (WhoIs)
    std::chrono::system_clock::time_point start{}, end{};
};

// The run as one JSON object on one line, ended by "\n".
std::string RunDocument(const CRunRecord& record);
// A row of a list as one JSON line ("type": "row"), ended by "\n".
std::string RowLine(std::string_view function, const CMemoryList& list, int row);
// A moment as UTC with milliseconds: "2026-12-18T19:50:07.125Z".
std::string UtcTimeText(std::chrono::system_clock::time_point when);
