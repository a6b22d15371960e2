// CNewMailMenu: the new-mail tray icon's menu as data ("New Mail &Dialog", "Close New Mail
// Dialog", "Start Mail &Client", "Mark Mail as &Read") and its gray rules: the first needs the
// application database, the second an open New Mail window. The tray holds the menu from the
// icon's appearance on, so the rules are applied again when the window opens or closes.
#pragma once

#include <string_view>
#include <vector>

class CNewMailMenu {
public:
    enum ECommand {
        kMarkMailAsRead = 32815,
        kNewMailDialog = 32816,
        kStartMailClient = 32818,
        kCloseNewMailDialog = 32819,
    };
    struct CItem {
        ECommand command;
        std::string_view text;
    };
    struct CState {
        bool databaseOpen = false;
        bool windowOpen = false;  // the New Mail window is there
    };

    static const std::vector<CItem>& Items();
    static bool IsEnabled(ECommand command, const CState& state);
};
