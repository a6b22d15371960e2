// Parameter strings: an optional head "Function://host" followed by pairs
// "?key=value". FilterCommandLine finds one value in such a string; keys and
// function names are compared byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text value of a key; "Client" and "Address" name the head's function and
// host when the string has a head. False (result untouched) when absent.
bool FilterCommandLineText(std::string_view parameters, std::string_view key, std::string& result);

// The number value of a key: a key with an empty value counts as 1 (a switch),
// digits give their value (at most the largest 32-bit number); anything else, or an absent key,
// leaves the result.
bool FilterCommandLineNumber(std::string_view parameters, std::string_view key,
                             std::int32_t& result);

// The two above as the program reads its command line and its pages' keys: each call also
// writes the program-trace line "CTarnwickDlg::FilterCommandLine()".
bool FilterCommandLine(std::string_view parameters, std::string_view key, std::string& result);
bool FilterCommandLine(std::string_view parameters, std::string_view key, std::int32_t& result);

// Every pair of the string as key and value, in order, a key given again included; a head's
// host comes first as "Address". A key without "=" has the value "".
std::vector<std::pair<std::string, std::string>> CommandLinePairs(std::string_view parameters);
