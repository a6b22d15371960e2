#include "foundation/message_box.h"

#include <cstdio>

namespace {
IMessageBox* g_messageBox = nullptr;
}

std::string WrappedMessageText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t end = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'
                                    ? at + 2
                                    : (text[at] == '\n' || text[at] == '\r') ? at + 1 : 0;
        if (end == 0) {
            shown += text[at];
            continue;
        }
        const bool goesOn = end < text.size() && text[end] >= 'a' && text[end] <= 'z';
        shown += goesOn ? ' ' : '\n';
        at = end - 1;
    }
    return shown;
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
