/*
 * Decides which Settings tabs exist, what they are called and which one the keyboard moves to.
 */
#include "shell/settings_sheet_tabs.h"

std::vector<CSettingsSheetTabs::ETab> CSettingsSheetTabs::Present(bool databaseOpen) {
    if (!databaseOpen) return {kGeneral, kKeepAlive};
    return {kGeneral, kKeepAlive, kMailOptions, kMailAccounts};
}

std::string_view CSettingsSheetTabs::Text(ETab tab) {
    switch (tab) {
        case kGeneral:
            return "General";
        case kKeepAlive:
            return "KeepAlive";
        case kMailOptions:
            return "Mail Options";
        case kMailAccounts:
            return "Mail Accounts";
    }
    return "";
}

int CSettingsSheetTabs::Neighbour(int index, int count, bool forward) {
    if (count <= 0) return 0;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // %: going back from 0 of 4 gives (-1 + 4) % 4 = 3.
    return ((index + (forward ? 1 : -1)) % count + count) % count;
}
