// What a column of a result list holds, known by its heading: numbers ("#", "Port", "TTL"),
// times in milliseconds (Ping's "Time", a kept trace's "Avg"), addresses, or text. The kind
// says how the window compares two cells when the list is sorted by the column, and how it
// heads the column: a time with its unit, "Time (ms)". Only the window's headings change; the
// list keeps its headings, so what is saved, copied or printed by the command line reads as
// it always did.
#pragma once

#include <string>
#include <string_view>

enum class EColumnKind { kText, kNumber, kMilliseconds, kAddress };

EColumnKind ColumnKindOf(std::string_view heading);
// The heading as the window shows it.
std::string WindowHeading(std::string_view heading);
// Below 0 when a goes before b in a list sorted up by a column of that kind, 0 when they are
// equal, above 0 when after. Numbers compare as numbers and addresses as addresses (IPv4 before
// IPv6); a cell that is not one (empty, "*", a message) comes after all that are, by its text.
// Text compares without regard to case.
int CompareCells(EColumnKind kind, std::string_view a, std::string_view b);
