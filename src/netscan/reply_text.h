// The printable form in which a scanned port's answer is shown and logged: printable ASCII
// as it is, line ends as "<CR>" and "<LF>", and every run of other bytes as one hexadecimal
// number after an apostrophe ("'0xFFFB"), set off by a blank from the text that follows.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Appends the rendering of one received chunk to response. hexRun records across calls
// whether the last byte rendered was shown in hexadecimal; it starts afresh when response
// is still empty.
void AppendPrintableReply(std::string& response, bool& hexRun, std::span<const std::uint8_t> chunk);
