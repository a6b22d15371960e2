// The forms tarnwick-cli writes a function's results in: text (the default, for a terminal),
// one JSON document at the end of the run, JSON lines (one per row as it completes, then the
// document) and CSV (the list functions' rows). README.md writes the JSON documents down, their
// JSON Schemas are data/share/schemas/KIND.schema.json.
#pragma once

#include <optional>
#include <string>

enum class ECliFormat { kText, kJson, kJsonLines, kCsv };

// The format a --format word names: "text", "json", "jsonl" or "csv"; none for another word.
std::optional<ECliFormat> ReadCliFormat(const std::string& word);

// Whether the function writes its results to a list (Ping, TraceRoute, NetScanner and
// DBScanner) rather than to a text pane: only those have rows for CSV.
bool HasListOutput(int functionIndex);
