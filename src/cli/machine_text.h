// Texts for other programs: JSON strings and CSV lines.
//
// What servers send is bytes, not always UTF-8. A JSON string holds valid UTF-8 sequences as
// they are and every other byte as the Latin-1 character of its value (0xE9 becomes "é"), so
// the document is always valid UTF-8 and no byte is dropped. Control characters are escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text as a JSON string, with its quotes.
std::string JsonString(std::string_view text);

// The cells as one CSV line (each a CsvCell of foundation/csv_cell.h: valid UTF-8, control
// characters visible, formula heads guarded, RFC 4180 quoting), ended by "\n".
std::string CsvLine(const std::vector<std::string>& cells);
