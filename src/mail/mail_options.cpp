#include "mail/mail_options.h"

#include "foundation/settings.h"
#include "foundation/text_trim.h"

namespace {
constexpr char kSection[] = "Mail";
}

void CMailOptions::Read(CSettings& settings) {
    auto flag = [&](const char* name, bool defaultValue) {
        return settings.GetNumber(kSection, name, defaultValue ? 1 : 0) != 0;
    };
    checkForNewMail = flag("Check For New Mail", false);
    checkAtStartup = flag("Check At Startup", true);
    timeout = settings.GetNumber(kSection, "Timeout", 15);
    leaveMailOnServer = flag("I Leave My Mail On Server", false);
    onlyNotifyOnce = flag("Only Notify Once", true);
    playASound = flag("Play A Sound", false);
    sound = settings.GetText(kSection, "Sound", "");
    addIconToTray = flag("Add An Icon To The Tray", false);
    showNewMailDialog = flag("Show New Mail Dialog", false);
    program = settings.GetText(kSection, "Program", "");
}

void CMailOptions::Write(CSettings& settings) {
    program = TrimmedText(program);
    settings.SetNumber(kSection, "Check For New Mail", checkForNewMail);
    settings.SetNumber(kSection, "Check At Startup", checkAtStartup);
    settings.SetNumber(kSection, "Timeout", timeout);
    settings.SetNumber(kSection, "I Leave My Mail On Server", leaveMailOnServer);
    settings.SetNumber(kSection, "Only Notify Once", onlyNotifyOnce);
    settings.SetNumber(kSection, "Play A Sound", playASound);
    settings.SetText(kSection, "Sound", sound);
    settings.SetNumber(kSection, "Add An Icon To The Tray", addIconToTray);
    settings.SetNumber(kSection, "Show New Mail Dialog", showNewMailDialog);
    settings.SetText(kSection, "Program", program);
}
