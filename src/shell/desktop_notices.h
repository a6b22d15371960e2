// IDesktopNotices: notices the duties raise on the desktop beside the window (a new-mail pass, a
// keep-alive that stopped working). The window sends them to the desktop's notification service
// where one runs and drops them where none does; the headless front end gives none.
#pragma once

#include <string>

class IDesktopNotices {
public:
    enum ENotice {
        kNewMail,          // its action opens the New Mail window
        kKeepAliveFailed,  // no action
    };
    virtual ~IDesktopNotices() = default;
    virtual void ShowNotice(ENotice notice, const std::string& summary,
                            const std::string& body) = 0;
};
