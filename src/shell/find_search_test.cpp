#include "shell/find_search.h"

#include <gtest/gtest.h>

#include "shell/test_dlg_scope.h"

namespace {

TEST(FindSearch, FindsByCaseAndWholeWord) {
    const std::u16string text = u"Host example.org, EXAMPLE and examples_1";
    const struct {
        const char16_t* what;
        std::size_t start;
        bool matchCase, wholeWord;
        std::optional<std::size_t> found;
    } cases[] = {
        {u"example", 0, false, false, 5},
        {u"example", 6, false, false, 18},
        {u"EXAMPLE", 0, true, false, 18},
        {u"example", 19, true, false, 30},
        {u"example", 6, false, true, 18},
        {u"examples", 0, false, true, std::nullopt},  // "_1" goes on the word
        {u"org", 0, false, true, 13},
        {u"nothing", 0, false, false, std::nullopt},
        {u"example", 99, false, false, std::nullopt},  // a start past the end finds nothing
        {u"", 0, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        CFindSearch search;
        EXPECT_EQ(search.Find(text, c.what, c.start, c.matchCase, c.wholeWord), c.found)
            << std::string(c.what, c.what + std::char_traits<char16_t>::length(c.what));
    }
    CFindSearch search;
    EXPECT_EQ(search.Find(u"GR\u00dc\u00dfE", u"gr\u00fc", 0, false, false), 0u);
}

TEST(FindSearch, StartsAfterTheSelectionAndGoesRoundAfterTheMessage) {
    CFindSearch search;
    EXPECT_EQ(search.Start(3, 5, 10), 5u);   // after the selection
    EXPECT_EQ(search.Start(10, 10, 10), 0u); // the caret at the very end: from the top
    EXPECT_EQ(search.Start(0, 0, 0), 0u);
    EXPECT_FALSE(search.Find(u"abc abc", u"abc", 7, false, false));
    EXPECT_EQ(search.Start(4, 7, 7), 0u);  // after "finished searching", the next goes round
    EXPECT_EQ(search.Find(u"abc abc", u"abc", 0, false, false), 0u);
    EXPECT_EQ(search.Start(0, 3, 7), 3u);
}

TEST(FindSearch, TheFindTextIsCutTo200) {
    const std::u16string longText(250, u'x');
    EXPECT_EQ(CFindSearch::SearchText(longText).size(), 200u);
    CFindSearch search;
    EXPECT_EQ(search.Find(std::u16string(200, u'x') + u"y", longText, 0, false, false), 0u);
}

TEST(FindValues, RecentListAndSwitchesRoundTrip) {
    CDlgTestScope scope;
    scope.settings.SetText("Find", "Recent List", " padded ;second;;ignored;");
    CFindValues values = CFindValues::Load(scope.settings);
    EXPECT_EQ(values.recent.Items(), (std::vector<std::string>{" padded ", "second"}));
    EXPECT_EQ(values.direction, 1);
    EXPECT_FALSE(values.matchCase);
    values.Accept("SECOND", true, true);
    values.Accept("", false, false);  // an empty find text stays out of the list
    values.Accept("x", true, true);
    values.Save(scope.settings);
    EXPECT_EQ(scope.settings.GetText("Find", "Recent List"), "x;SECOND; padded ;");
    EXPECT_EQ(scope.settings.GetNumber("Find", "Match Case", 0), 1);
    EXPECT_EQ(scope.settings.GetNumber("Find", "Match Whole Word", 0), 1);
    EXPECT_EQ(scope.settings.GetNumber("Find", "Direction", 0), 1);
    for (int i = 0; i < 12; ++i) values.Accept("item" + std::to_string(i), false, false);
    EXPECT_EQ(values.recent.Items().size(), 10u);
}

}  // namespace
