// CProgramTrace: the program trace, one file "Tarnwick.trace" for the whole run with a
// time-stamped line for every traced method call, written only while the trace is enabled.
#pragma once

#include <string>
#include <string_view>

#include "platform/exclusive_file.h"

class CProgramTrace {
public:
    CProgramTrace() = default;
    CProgramTrace(const CProgramTrace&) = delete;
    CProgramTrace& operator=(const CProgramTrace&) = delete;

    // The trace of the running program.
    static CProgramTrace& Instance();

    // The folder of the trace file, with its trailing "/"; used when the file is next opened.
    void SetFolder(std::string folderWithTrailingSlash);
    // Turning the trace off stops the lines; an open file stays open.
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }

    // Writes the local time, text and CR LF as one line. The first line opens the file and
    // writes its header; when the file cannot be created the line is lost and the next call
    // tries again.
    void Write(std::string_view text);
    void Close();

private:
    std::string m_folder;
    bool m_enabled = false;
    platform::CExclusiveFile m_file;
};

// Writes a line to the program trace of the running program.
void WriteTrace(std::string_view text);
