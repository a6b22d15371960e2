#include "shell/function_host.h"

#include "foundation/host_input.h"
#include "foundation/message_box.h"

void OpenLaunch(IFunctionHost& host, int function, CFunctionPage& page) {
    host.SetCurrentFunction(function);
    page.OnStore();
}

void BeginLaunch(IFunctionHost& host, CFunctionPage& page, CRecentList& recent, std::string& item) {
    recent.Add(item);
    page.OnShow();
    host.BeginFunction();
}

void RefuseLaunch(IFunctionHost& host, std::string_view message, CFunctionPage::EFocus control) {
    ShowMessageBox(message, EMessageIcon::Exclamation);
    host.Stop();
    const int current = host.CurrentFunction();
    if (current < 0 || current >= IFunctionHost::kFunctionCount) return;
    if (CFunctionPage* page = host.Function(current).page) page->FocusRefused(control);
}

bool HostEntered(IFunctionHost& host, std::string_view text) {
    if (!text.empty()) return true;
    RefuseLaunch(host, kNoHostText);
    return false;
}
