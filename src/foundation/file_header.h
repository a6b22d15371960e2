// The three header lines that start every trace file, log file and report text: the title
// with the local time, the program version and the notice, then an empty line.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/exclusive_file.h"

// The header with the current local time.
std::string MakeReportHeader(std::string_view title);
// The header with the local time of when.
std::string MakeReportHeader(std::string_view title, std::time_t when);

// Writes the header with the current local time to the file in one write.
void WriteFileHeader(platform::CExclusiveFile& file, std::string_view title);
