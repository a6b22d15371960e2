// Test aid: a message box that keeps what it was asked to show. It is the
// program's message box while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"

class CRecordingBox : public IMessageBox {
public:
    CRecordingBox() { SetMessageBox(this); }
    ~CRecordingBox() { SetMessageBox(nullptr); }
    CRecordingBox(const CRecordingBox&) = delete;
    CRecordingBox& operator=(const CRecordingBox&) = delete;
    void Show(std::string_view text, EMessageIcon icon) override {
        texts.emplace_back(text);
        icons.push_back(icon);
    }
    std::vector<std::string> texts;
    std::vector<EMessageIcon> icons;
};
