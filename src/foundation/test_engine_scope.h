// Test aid for the engine tests: for the life of the object the message boxes are recorded
// instead of shown and the program folder (logs, traces) is a fresh folder of the test's own.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/message_box.h"
#include "platform/program_folder.h"
#include "platform/test_support.h"

class CRecordingBox : public IMessageBox {
public:
    void Show(std::string_view text, EMessageIcon icon) override {
        texts.emplace_back(text);
        icons.push_back(icon);
    }
    std::vector<std::string> texts;
    std::vector<EMessageIcon> icons;
};

class CEngineTestScope {
public:
    explicit CEngineTestScope(const std::string& prefix) : m_temp(prefix) {
        platform::SetProgramFolder(m_temp.Path() + "/");
        SetMessageBox(&box);
    }
    ~CEngineTestScope() {
        SetMessageBox(nullptr);
        platform::SetProgramFolder("");
    }
    CEngineTestScope(const CEngineTestScope&) = delete;
    CEngineTestScope& operator=(const CEngineTestScope&) = delete;

    // A file of the program folder; "" when there is none.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(m_temp.Path() + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CRecordingBox box;

private:
    platform::CTempFolder m_temp;
};
