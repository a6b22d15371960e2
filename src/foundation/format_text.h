// FormatText: printf-style formatting into a string, for the fixed texts of the engines
// ("Connecting to %s: %d", "Round Trip Time %d ms\r\n").
#pragma once

#include <string>

// The text that snprintf makes of the format and the arguments; empty for a bad format.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
