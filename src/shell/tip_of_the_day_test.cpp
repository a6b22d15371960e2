#include "shell/tip_of_the_day.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/shipped_data.h"
#include "platform/test_support.h"
#include "foundation/settings.h"

namespace {

class TipOfTheDayTest : public testing::Test {
protected:
    std::string TipsPath() const { return m_folder.Path() + "/Tips.dat"; }
    void WriteTips(const std::string& content) {
        std::ofstream(TipsPath(), std::ios::binary) << content;
    }
    // The tips shown by one opening and count - 1 clicks on "Next Tip".
    std::vector<std::string> Shown(int count) {
        CTipOfTheDay tips(m_settings, TipsPath());
        std::vector<std::string> shown{tips.Tip()};
        while (static_cast<int>(shown.size()) < count) {
            tips.NextTip();
            shown.push_back(tips.Tip());
        }
        return shown;
    }

    platform::CTempFolder m_folder{"tips-"};
    platform::CSettingsStore m_store{m_folder.Path() + "/Tarnwick.conf"};
    CSettings m_settings{m_store};
};

using Tips = std::vector<std::string>;

TEST_F(TipOfTheDayTest, FilesAsTheDialogShowsThem) {
    struct Case {
        const char* name;
        std::string content;
        Tips shown;  // the first opening and its Next Tip clicks
    };
    const std::string corrupted = CTipOfTheDay::kCorrupted;
    const Case cases[] = {
        {"tips in order, then the first again", "Version=1\nOne\nTwo\nThree\n",
         {"One", "Two", "Three", "One"}},
        {"comments, indented and empty lines skipped; CR LF ends",
         "Version=1\r\n; a comment\r\n\r\n  indented\r\n\tTabbed\r\nOne\r\nTwo", {"One", "Two", "One"}},
        {"an empty file", "", {corrupted, corrupted}},
        {"only the version line", "Version=1\n", {corrupted, corrupted}},
        {"only comments and indented lines", "Version=1\n;x\n y\n\n", {corrupted}},
        {"no version line: Next Tip shows what follows the first line", "One\nTwo\nThree\n",
         {corrupted, "Two", "Three", "Two"}},
        {"the version word is case-sensitive", "version=1\nOne\n", {corrupted, "One"}},
        {"a line past 999 characters goes on as the next one",
         "Version=1\n" + std::string(999, 'a') + "bc\nOne\n",
         {std::string(999, 'a'), "bc", "One", std::string(999, 'a')}},
        {"bytes that are no text", std::string("Version=1\n\x01\xff\0x\n", 15), {"\x01\xff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.SetText("Tip Of The Day", "Version", "");
        WriteTips(c.content);
        EXPECT_EQ(Shown(static_cast<int>(c.shown.size())), c.shown);
    }
}

TEST_F(TipOfTheDayTest, AnOpeningGoesOnAfterTheTipLastShown) {
    WriteTips("Version=7 beta\r\nOne\nTwo\nThree\n");
    EXPECT_EQ(Shown(2), (Tips{"One", "Two"}));
    EXPECT_EQ(m_settings.GetText("Tip Of The Day", "Version", ""), "7 beta");
    EXPECT_EQ(Shown(1), (Tips{"Three"}));
    // A position at the end of the file shows the first tip.
    EXPECT_EQ(Shown(1), (Tips{"One"}));
    // A new version starts at its first tip whatever the position says.
    WriteTips("Version=8\nNew one\nNew two\n");
    EXPECT_EQ(Shown(1), (Tips{"New one"}));
    EXPECT_EQ(m_settings.GetText("Tip Of The Day", "Version", ""), "8");
    // A stored position outside the file.
    m_store.SetNumber("Tip Of The Day", "File Position", -5);
    EXPECT_EQ(Shown(1), (Tips{"New one"}));
    m_store.SetNumber("Tip Of The Day", "File Position", 1 << 30);
    EXPECT_EQ(Shown(1), (Tips{"New one"}));
}

TEST_F(TipOfTheDayTest, AMissingFileDisablesNextTipAndStoresNoPosition) {
    {
        CTipOfTheDay tips(m_settings, TipsPath());
        EXPECT_EQ(tips.Tip(), CTipOfTheDay::kNotFound);
        EXPECT_FALSE(tips.NextTipEnabled());
        tips.NextTip();
        EXPECT_EQ(tips.Tip(), CTipOfTheDay::kNotFound);
    }
    EXPECT_EQ(m_settings.GetNumber("Tip Of The Day", "File Position", -1), -1);
}

TEST_F(TipOfTheDayTest, OnlyCloseStoresTheStartUpSwitch) {
    WriteTips("Version=1\nOne\n");
    {
        CTipOfTheDay tips(m_settings, TipsPath());
        EXPECT_TRUE(tips.ShowAtStartup());
        tips.SetShowAtStartup(false);  // then Esc
    }
    EXPECT_EQ(m_settings.GetNumber("Tip Of The Day", "Show At StartUp", -1), -1);
    EXPECT_GT(m_settings.GetNumber("Tip Of The Day", "File Position", -1), 0);
    {
        CTipOfTheDay tips(m_settings, TipsPath());
        tips.SetShowAtStartup(false);
        tips.Close();
    }
    EXPECT_EQ(m_settings.GetNumber("Tip Of The Day", "Show At StartUp", -1), 0);
    CTipOfTheDay tips(m_settings, TipsPath());
    EXPECT_FALSE(tips.ShowAtStartup());
}

}  // namespace

namespace {

// The tips file shipped with the program: a version line and twenty tips or more, each shown
// once before the first comes again.
TEST(ShippedTips, TwentyTipsOrMoreInTurn) {
    platform::CTempFolder folder("shipped-tips-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    CTipOfTheDay tips(settings, platform::ShippedDataFolder() + "Tips.dat");
    const std::string first = tips.Tip();
    ASSERT_NE(first, CTipOfTheDay::kNotFound);
    ASSERT_NE(first, CTipOfTheDay::kCorrupted);
    std::vector<std::string> shown{first};
    for (tips.NextTip(); tips.Tip() != first && shown.size() < 1000; tips.NextTip()) {
        shown.push_back(tips.Tip());
    }
    EXPECT_GE(shown.size(), 20u);
    for (const std::string& tip : shown) {
        EXPECT_LE(tip.size(), 999u);
        EXPECT_NE(tip, CTipOfTheDay::kCorrupted);
    }
}

}  // namespace
