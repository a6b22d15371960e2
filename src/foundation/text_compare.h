// Comparison of names as the user sees them: letters A-Z and a-z count as the same.
#pragma once

#include <string>
#include <string_view>

bool SameTextIgnoringCase(std::string_view left, std::string_view right);
// The text with its letters A-Z in lower case.
std::string LowerCaseText(std::string_view text);
// The order of a list sorted without regard to letter case.
bool LessIgnoringCase(std::string_view left, std::string_view right);
