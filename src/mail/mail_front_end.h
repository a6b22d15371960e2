// IMailFrontEnd: what the front end shows of the mail: the sound, the new-mail tray icon, the
// new-mail window (opened, brought to the front, its rows changed, closed), the "Check for Mail"
// command and a report per checked account. The GUI implements it with widgets; the CLI prints
// the reports.
#pragma once

#include <array>
#include <string>

#include "mail/mail_notifier.h"

class CMailDlg;

class IMailFrontEnd {
public:
    virtual ~IMailFrontEnd() = default;
    // sound: a wave file; "" the standard system beep.
    virtual void PlayMailSound(const std::string& sound) = 0;
    virtual void ShowNewMailTrayIcon(bool show, const std::string& tip) = 0;
    // The window's model exists from NewMailWindowOpened until NewMailWindowClosed.
    virtual void NewMailWindowOpened(CMailDlg& window) = 0;
    virtual void NewMailWindowToFront() = 0;
    virtual void NewMailRowsChanged() = 0;
    // The window is to close: its column widths and the left and top of its normal position,
    // which are kept for the next time (left as they are: the values it opened with).
    virtual void NewMailWindowPlace(std::array<int, 3>& columnWidths, int& left, int& top) = 0;
    virtual void NewMailWindowClosed() = 0;
    virtual void EnableCheckMailCommand(bool enabled) = 0;
    virtual void AccountChecked(const CMailAccountResult& result) = 0;
};

// A front end that shows nothing.
class CQuietMailFrontEnd : public IMailFrontEnd {
public:
    void PlayMailSound(const std::string&) override {}
    void ShowNewMailTrayIcon(bool, const std::string&) override {}
    void NewMailWindowOpened(CMailDlg&) override {}
    void NewMailWindowToFront() override {}
    void NewMailRowsChanged() override {}
    void NewMailWindowPlace(std::array<int, 3>&, int&, int&) override {}
    void NewMailWindowClosed() override {}
    void EnableCheckMailCommand(bool) override {}
    void AccountChecked(const CMailAccountResult&) override {}
};
