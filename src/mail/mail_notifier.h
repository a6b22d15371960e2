// IMailNotifier: what the mail checker asks of the front end when a pass finds
// new mail or ends (the sound, the new-mail window and its rows, the new-mail
// tray icon, the mail light, the "Check for Mail" command), and a report per
// account. The GUI implements it with widgets; the CLI prints the reports.
#pragma once

#include <cstdint>
#include <string>

struct CMailAccountResult {
    std::string account;
    std::uint32_t messages = 0;
    std::uint32_t bytes = 0;
    std::uint32_t newMessages = 0;
    std::uint32_t newBytes = 0;
    bool failed = false;
};

class IMailNotifier {
public:
    virtual ~IMailNotifier() = default;
    // sound: a wave file; "" the standard system beep.
    virtual void PlayMailSound(const std::string& sound) = 0;
    virtual bool NewMailDialogExists() const = 0;
    virtual void ShowNewMailDialog() = 0;
    virtual void HideNewMailDialog() = 0;
    virtual void ShowNewMailTrayIcon(bool show, const std::string& tip) = 0;
    virtual void UpdateAccountRow(const std::string& account) = 0;
    virtual void RemoveAccountRow(const std::string& account) = 0;
    virtual void EnableCheckMailCommand(bool enabled) = 0;
    virtual void AccountChecked(const CMailAccountResult& result) = 0;
    // A pass that found new mail ends and the user is to be told (as the sound is: once per
    // stretch of such passes with "Only Notify Once"): text is the new-mail icon's tip.
    virtual void ShowNewMailNotice(const std::string& text) = 0;
};
