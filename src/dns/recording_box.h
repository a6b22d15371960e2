// CRecordingBox: the message box of the tests of the name-service functions; it keeps the texts
// shown while it is installed. Not part of the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"

class CRecordingBox : public IMessageBox {
public:
    CRecordingBox() { SetMessageBox(this); }
    ~CRecordingBox() { SetMessageBox(nullptr); }
    void Show(std::string_view text, EMessageIcon) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};
