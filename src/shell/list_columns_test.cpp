#include "shell/list_columns.h"

#include <gtest/gtest.h>

#include "shell/test_dlg_scope.h"

namespace {

int EightPerCharacter(std::string_view text) {
    return 8 * static_cast<int>(text.size());
}

TEST(ListColumns, StoredWidthsOrAllTheDefaults) {
    const auto echo = CListColumns::EchoColumns();
    EXPECT_EQ(CListColumns::Widths("30,100,120,60,40,50", echo, EightPerCharacter),
              (std::vector<int>{30, 100, 120, 60, 40, 50}));
    // "#" from "99", "Address" from "255.255.255.255", twenty W, the three headings.
    const std::vector<int> defaults{31, 135, 175, 79, 39, 47};
    for (const char* stored : {"", "30,100,120,60,40", "30,0,120,60,40,50", "a,b", "30,,120"}) {
        EXPECT_EQ(CListColumns::Widths(stored, echo, EightPerCharacter), defaults) << stored;
    }
    EXPECT_EQ(CListColumns::Widths("", CListColumns::DBScannerColumns(), EightPerCharacter),
              (std::vector<int>{55, 71, 79}));
    EXPECT_EQ(CListColumns::ToText({31, 135, 175}), "31,135,175");
}

TEST(ListColumns, ReadAndWrittenInTheFunctionsSection) {
    CDlgTestScope scope;
    CListColumns::Save(scope.settings, CTarnwickDlg::kTraceRoute, {1, 2, 3, 4, 5, 6});
    CListColumns::Save(scope.settings, CTarnwickDlg::kFinger, {7});  // no list to keep
    EXPECT_EQ(scope.settings.GetText("TraceRoute", "Columns"), "1,2,3,4,5,6");
    EXPECT_EQ(scope.settings.GetText("Finger", "Columns"), "");
    EXPECT_EQ(CListColumns::Load(scope.settings, CTarnwickDlg::kTraceRoute, EightPerCharacter),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CListColumns::Load(scope.settings, CTarnwickDlg::kDBScanner, EightPerCharacter),
              (std::vector<int>{55, 71, 79}));
    EXPECT_TRUE(CListColumns::Load(scope.settings, CTarnwickDlg::kNetScanner, {}).empty());
}

}  // namespace
