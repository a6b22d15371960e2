#include "foundation/shown_pane_text.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kLimit = CShownPaneText::kShownLineLimit;

TEST(ShownPaneText, EachLineEndIsOneAlsoWhenSplitBetweenAppends) {
    struct CCase {
        std::vector<std::string_view> pieces;
        std::string shown;
    };
    const CCase cases[] = {
        {{"a\r\nb"}, "a\nb"},
        {{"a\r", "\nb"}, "a\nb"},
        {{"a\r", "\r\nb"}, "a\n\nb"},
        {{"a\n\nb\r"}, "a\n\nb\n"},
        {{"a\r", "b"}, "a\nb"},
        {{"", "\n"}, "\n"},
    };
    for (const CCase& c : cases) {
        CShownPaneText pane;
        std::string shown;
        for (std::string_view piece : c.pieces) shown += pane.Append(piece);
        EXPECT_EQ(shown, c.shown);
    }
}

// A line without end, appended in pieces, is shown in rows of the limit; a row never ends
// inside a UTF-8 character, and a line end starts the count again.
TEST(ShownPaneText, ALongLineIsShownInRowsCutBeforeACharacter) {
    CShownPaneText pane;
    std::string shown;
    for (std::size_t i = 0; i < 3 * kLimit / 100; ++i) shown += pane.Append(std::string(100, 'x'));
    ASSERT_EQ(shown.size(), 3 * kLimit - 3 * kLimit % 100 + 2);
    EXPECT_EQ(shown.find('\n'), kLimit);
    EXPECT_EQ(shown.find('\n', kLimit + 1), 2 * kLimit + 1);

    const std::string euro = "\xE2\x82\xAC";
    std::string line(kLimit - 1, 'y');
    line += euro + euro;
    shown = pane.Reset(line);
    // The row that reaches the limit ends after the character that reaches it.
    EXPECT_EQ(shown.substr(kLimit - 1, 4), euro + "\n");
    EXPECT_EQ(shown.substr(kLimit + 3), euro);
    EXPECT_EQ(pane.Append("\nz"), "\nz");
}

}  // namespace
