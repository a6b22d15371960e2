#include "shell/function_host.h"

#include "foundation/host_input.h"
#include "foundation/message_box.h"

void RefuseLaunch(IFunctionHost& host, std::string_view message) {
    ShowMessageBox(message, EMessageIcon::Exclamation);
    host.Stop();
}

bool HostEntered(IFunctionHost& host, std::string_view text) {
    if (!text.empty()) return true;
    RefuseLaunch(host, kNoHostText);
    return false;
}
