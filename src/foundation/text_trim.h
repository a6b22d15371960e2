// Trimming of typed text: the pages trim blanks and tabs from both ends of host names and
// queries when they store their controls.
#pragma once

#include <string>
#include <string_view>

// The text without blanks and tabs at either end.
std::string TrimmedText(std::string_view text);
