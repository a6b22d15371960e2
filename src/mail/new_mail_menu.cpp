/*
 * Keeps the menu's items in the order shown and works out which are enabled from a state the
 * caller passes in, holding none itself.
 */
#include "mail/new_mail_menu.h"

const std::vector<CNewMailMenu::CItem>& CNewMailMenu::Items() {
    // Built at the first call and kept, so the returned reference stays valid for later calls.
    static const std::vector<CItem> items{{kNewMailDialog, "New Mail &Dialog"},
                                          {kCloseNewMailDialog, "Close New Mail Dialog"},
                                          {kStartMailClient, "Start Mail &Client"},
                                          {kMarkMailAsRead, "Mark Mail as &Read"}};
    return items;
}

bool CNewMailMenu::IsEnabled(ECommand command, const CState& state) {
    switch (command) {
        case kNewMailDialog: return state.databaseOpen;
        case kCloseNewMailDialog: return state.windowOpen;
        // Starting the mail client and marking mail as read need neither database nor window.
        default: return true;
    }
}
