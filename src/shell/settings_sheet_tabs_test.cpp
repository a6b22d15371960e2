/*
 * Checks that the mail tabs depend on the database and that keyboard movement wraps at both ends.
 */
#include "shell/settings_sheet_tabs.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsSheetTabs, MailPagesOnlyWithTheDatabase) {
    using T = CSettingsSheetTabs;
    EXPECT_EQ(T::Present(false), (std::vector<T::ETab>{T::kGeneral, T::kKeepAlive}));
    EXPECT_EQ(T::Present(true),
              (std::vector<T::ETab>{T::kGeneral, T::kKeepAlive, T::kMailOptions, T::kMailAccounts}));
    EXPECT_EQ(T::Text(T::kMailAccounts), "Mail Accounts");
}

TEST(SettingsSheetTabs, CtrlTabWrapsOverThePresentTabs) {
    struct Case {
        int index, count;
        bool forward;
        int next;
    };
    // Each row is index, count, direction and expected index. The same index 0 going back lands on
    // 1 of two tabs but on 3 of four, so the count must be that of the tabs present.
    const Case cases[] = {{1, 2, true, 0}, {0, 2, false, 1}, {0, 2, true, 1}, {3, 4, true, 0},
                          {0, 4, false, 3}, {2, 4, false, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CSettingsSheetTabs::Neighbour(c.index, c.count, c.forward), c.next)
            << c.index << " of " << c.count;
    }
}

}  // namespace
