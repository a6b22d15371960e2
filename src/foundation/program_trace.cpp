#include "foundation/program_trace.h"

#include <utility>

#include "foundation/file_header.h"
#include "platform/local_time.h"

CProgramTrace& CProgramTrace::Instance() {
    static CProgramTrace trace;
    return trace;
}

void CProgramTrace::SetFolder(std::string folderWithTrailingSlash) {
    m_folder = std::move(folderWithTrailingSlash);
}

void CProgramTrace::SetEnabled(bool enabled) {
    m_enabled = enabled;
}

void CProgramTrace::Write(std::string_view text) {
    if (!m_enabled) {
        return;
    }
    if (!m_file.IsOpen()) {
        if (!m_file.Create(m_folder + "Tarnwick.trace")) {
            return;
        }
        WriteFileHeader(m_file, "Diagnostic Program Trace");
    }
    std::string line = platform::FormatLocalTime("%H:%M:%S ");
    line += text;
    line += "\r\n";
    m_file.Write(line);
}

void CProgramTrace::Close() {
    m_file.Close();
}

void WriteTrace(std::string_view text) {
    CProgramTrace::Instance().Write(text);
}
