#include "foundation/message_box.h"

#include <cstdio>

namespace {
IMessageBox* g_messageBox = nullptr;
}

void SetMessageBox(IMessageBox* box) {
    g_messageBox = box;
}

void ShowMessageBox(std::string_view text, EMessageIcon icon) {
    if (g_messageBox) {
        g_messageBox->Show(text, icon);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}
