#include "shell/function_host.h"

#include "foundation/message_box.h"

namespace {

constexpr char kNoHost[] = "Please, enter a host name or address";

}  // namespace

void RefuseLaunch(IFunctionHost& host, std::string_view message) {
    ShowMessageBox(message, EMessageIcon::Exclamation);
    host.Stop();
}

bool HostGiven(IFunctionHost& host, std::string_view text) {
    if (!text.empty()) return true;
    RefuseLaunch(host, kNoHost);
    return false;
}
