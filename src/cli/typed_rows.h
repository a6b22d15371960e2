// The typed form of a function's rows and figures in the run document (run_document.h): each
// row as an object whose keys are its headings in lower case with "_" for blanks ("Host Name"
// becomes "host_name", "#" becomes "number", the echo lists' "Time" becomes "rtt_ms"), whose
// numbers are JSON numbers and whose empty or "Unavailable" cells are null; and the summary
// of a run as an object of figures. It reads the list it is given and owns nothing.
//
//   echo row (Ping, TraceRoute, the ping range) = { "number": N, "address": TEXT|null,
//       "host_name": TEXT|null, "msg_type": TEXT|null, "ttl": N|null, "rtt_ms": MS|null,
//       "answered": BOOL, "lost": null|"No response"|"Message too long" }
//   scan row = { "number", "address", "host_name", "port", "protocol", "service", "response" }
//   DBScanner row = { "number"|"port", "protocol"|"service", ..., "aliases": [TEXT, ...] }
//
// Round trips are milliseconds with the microseconds the kernel's arrival stamps give
// (0.043), where the engine gave them as the cell's value; else the whole milliseconds shown.
#pragma once

#include <string>
#include <string_view>

#include "foundation/memory_outputs.h"

// The row as its typed object.
std::string TypedRow(const CMemoryList& list, int row);
// Every row as a JSON array of typed objects.
std::string TypedRows(const CMemoryList& list);

// The figures of the run of the function from its list and what the engine gave beside it,
// or "null" for a function without any:
//   Ping = { "sent", "received", "loss_percent", "min_ms", "avg_ms", "max_ms", "stddev_ms" }
//     (the times null without an answer, the loss without a request; the deviation is that
//     of all answers' round trips)
//   TraceRoute = { "hops", "answered", "reached" }
//   NetScanner = { "rows", "open", "closed", "silent" } (ports that accepted a connection, were
//     refused or unreachable, or had no answer; null but in a port scan)
//   Time = { "server_time": TIME|null, "offset_ms", "round_trip_ms", "stratum" } (what the
//     local clock must add to show the server's time; stratum over SNTP only; null when unknown)
//   NSLookUp = the replies as data (reply_records.h)
//   DBScanner = { "rows" }
std::string RunSummary(std::string_view function, const CMemoryList& list,
                       const CMemoryRunData& data);

// A number as JSON writes it, the same in every locale: integers without a point, others
// with at most three decimals (a microsecond of a millisecond figure).
std::string JsonNumber(double value);
