// The tabs of the Settings sheet: General and KeepAlive always, Mail Options and Mail Accounts
// only while the application database is open; Ctrl+Tab and Ctrl+Shift+Tab wrap over the tabs
// present.
#pragma once

#include <string_view>
#include <vector>

struct CSettingsSheetTabs {
    enum ETab { kGeneral = 0, kKeepAlive, kMailOptions, kMailAccounts };

    static std::vector<ETab> Present(bool databaseOpen);
    static std::string_view Text(ETab tab);
    // The index Ctrl+Tab (forward) or Ctrl+Shift+Tab goes to from index among count tabs.
    static int Neighbour(int index, int count, bool forward);
};
