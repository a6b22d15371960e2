// Start Mail Client: the "Program" text of the mail options split into the program and its
// arguments, and the program started with them as a list of words (no shell sees the text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CMailClientCommand {
    std::string program;
    std::string arguments;
    bool operator==(const CMailClientCommand&) const = default;
};

// A leading quoted part is the program (a path with spaces must be quoted); otherwise the text
// up to the first space. The arguments follow, their leading white space removed.
CMailClientCommand SplitMailProgram(std::string_view text);
// The arguments as words: separated by blanks and tabs, a double-quoted part kept as one word
// (the quotes dropped).
std::vector<std::string> SplitArguments(std::string_view arguments);
// Starts the program (looked up in PATH when it has no slash) without waiting for it; 0, or the
// error code of the start. An empty program starts nothing and gives 0.
int StartMailClient(const CMailClientCommand& command);
