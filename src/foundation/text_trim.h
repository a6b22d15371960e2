// Trimming of typed text: the pages trim blanks and tabs from both ends of host names and
// queries when they store their controls. The white space of a protocol line or a command
// (blanks, tabs, CR and LF) is passed over with IsWhiteSpace and SkipWhiteSpace.
#pragma once

#include <string>
#include <string_view>

// The text without blanks and tabs at either end.
std::string TrimmedText(std::string_view text);

// A blank, a tab, a CR or an LF.
bool IsWhiteSpace(char c);
// The text from its first byte that is not white space (empty when there is none).
std::string_view SkipWhiteSpace(std::string_view text);
