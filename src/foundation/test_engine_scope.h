// Test aid for the engine tests: for the life of the object the message boxes are recorded
// instead of shown and the program folder (logs, traces) is a fresh folder of the test's own,
// where the program trace goes when a test turns it on.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "foundation/test_message_box.h"
#include "platform/program_folder.h"
#include "platform/test_support.h"

class CEngineTestScope {
public:
    explicit CEngineTestScope(const std::string& prefix) : m_temp(prefix) {
        platform::SetProgramFolder(m_temp.Path() + "/");
        SetMessageBox(&box);
    }
    ~CEngineTestScope() {
        CProgramTrace::Instance().SetEnabled(false);
        CProgramTrace::Instance().Close();
        SetMessageBox(nullptr);
        platform::SetProgramFolder("");
    }
    CEngineTestScope(const CEngineTestScope&) = delete;
    CEngineTestScope& operator=(const CEngineTestScope&) = delete;

    // A file of the program folder; "" when there is none.
    std::string ReadFile(const std::string& name) const {
        return platform::ReadWholeFile(m_temp.Path() + "/" + name);
    }

    void StartProgramTrace() {
        CProgramTrace::Instance().SetFolder(m_temp.Path() + "/");
        CProgramTrace::Instance().SetEnabled(true);
    }
    // The texts of the program trace's lines so far, without their times, each text once in
    // the order of its first line.
    std::vector<std::string> ProgramTraceLines() {
        CProgramTrace::Instance().Close();
        std::vector<std::string> lines;
        std::istringstream trace(ReadFile("Tarnwick.trace"));
        for (std::string line; std::getline(trace, line);) {
            if (line.size() <= 10 || line[2] != ':' || line[5] != ':') continue;
            const std::string text = line.substr(9, line.size() - 10);  // "HH:MM:SS " and CR
            if (std::find(lines.begin(), lines.end(), text) == lines.end()) lines.push_back(text);
        }
        return lines;
    }

    CRecordingBox box;

private:
    platform::CTempFolder m_temp;
};
