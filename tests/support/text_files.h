// Small file and text helpers of the net tests: whole files read and written, lines split,
// occurrences counted.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// The lines of a text, split at "\n" (without it).
std::vector<std::string> Lines(const std::string& text);
// The text as a terminal shows it: its CR LF line ends as LF.
std::string Terminal(std::string text);
// How often the text holds what (overlapping occurrences count).
int CountOf(const std::string& text, const std::string& what);

}  // namespace testsupport
