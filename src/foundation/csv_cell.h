// Cells of comma-separated values, for a spreadsheet or another program to read, made from
// text that may come from a server (host names, banners, database fields):
// - the cell is valid UTF-8: valid sequences stay, every other byte becomes the Latin-1
//   character of its value (0xE9 "é"), as in the JSON documents;
// - control characters are shown in their visible form: "^M" for CR, "^J" for LF, "^I" for
//   TAB, "^[" for ESC, "^@" for NUL, "^?" for DEL, "M-^E" for the C1 control U+0085, so a
//   cell never breaks its line;
// - a cell that begins with "=", "+", "-" or "@" (what a spreadsheet takes for a formula)
//   and is not a plain number gets a "'" in front ("'=HYPERLINK(...)"; "-3" stays);
// - a cell with a comma or a quote is put in quotes, its quotes doubled (RFC 4180).
#pragma once

#include <string>
#include <string_view>

std::string CsvCell(std::string_view text);
