// Test aid: a message box that keeps what it was asked to show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"

class CRecordingBox : public IMessageBox {
public:
    void Show(std::string_view text, EMessageIcon icon) override {
        texts.emplace_back(text);
        icons.push_back(icon);
    }
    std::vector<std::string> texts;
    std::vector<EMessageIcon> icons;
};
