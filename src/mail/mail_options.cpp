/*
 * Ties the members of the options to their names in the settings through one table. Read and Write
 * both go through it, so a value is stored under the name it is read from.
 */
#include "mail/mail_options.h"

#include "foundation/settings_fields.h"
#include "foundation/text_trim.h"

namespace {

constexpr char kSection[] = "Mail";

using CField = CSettingField<CMailOptions>;
// A new option needs a row here besides its member, or it is neither read nor written. Changing a
// name cuts the option off from values already stored.
const CField kFields[] = {
    {kSection, "Check For New Mail", &CMailOptions::checkForNewMail},
    {kSection, "Check At Startup", &CMailOptions::checkAtStartup},
    {kSection, "Timeout", &CMailOptions::timeout},
    {kSection, "I Leave My Mail On Server", &CMailOptions::leaveMailOnServer},
    {kSection, "Only Notify Once", &CMailOptions::onlyNotifyOnce},
    {kSection, "Play A Sound", &CMailOptions::playASound},
    {kSection, "Sound", &CMailOptions::sound},
    {kSection, "Add An Icon To The Tray", &CMailOptions::addIconToTray},
    {kSection, "Show New Mail Dialog", &CMailOptions::showNewMailDialog},
    {kSection, "Desktop Notification", &CMailOptions::desktopNotification},
    {kSection, "Program", &CMailOptions::program},
};

}  // namespace

void CMailOptions::Read(CSettings& settings) {
    ReadFields<CMailOptions>(settings, kFields, *this);
}

void CMailOptions::Write(CSettings& settings) {
    // Trims the member itself, not just the stored text, so a caller that copies the options after
    // Write gets the trimmed program.
    program = TrimmedText(program);
    WriteFields<CMailOptions>(settings, kFields, *this);
}
