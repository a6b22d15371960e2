#include "app/settings_command.h"

#include "keepalive/keep_alive_group.h"
#include "mail/mail_group.h"
#include "shell/tarnwick_dlg.h"

void OpenSettings(CTarnwickDlg& dlg, const CInstalledGroups& groups) {
    dlg.OpenSettings();
    if (groups.keepAlive) groups.keepAlive->OnSettingsOpened();
    if (groups.mail) groups.mail->OnSettingsOpened();
}

void CloseSettings(CTarnwickDlg& dlg, const CInstalledGroups& groups) {
    if (groups.keepAlive) groups.keepAlive->OnSettingsClosed();
    if (groups.mail) groups.mail->OnSettingsClosed();
    dlg.CloseSettings();
}
