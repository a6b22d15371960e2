/*
 * Checks that trimming and skipping differ in what they remove: trimming takes blanks and tabs at
 * both ends, skipping also takes line ends but only at the start.
 */
#include "foundation/text_trim.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(TextTrimTest, TrimmedTextTakesBlanksAndTabsFromBothEndsOnly) {
    EXPECT_EQ(TrimmedText(" \t host.example \t"), "host.example");
    EXPECT_EQ(TrimmedText("a b"), "a b");
    EXPECT_EQ(TrimmedText(" \t "), "");
    EXPECT_EQ(TrimmedText("\rhost\n"), "\rhost\n");  // line ends are not blanks here
}

TEST(TextTrimTest, WhiteSpaceIsBlankTabCrAndLf) {
    for (char c : std::string_view(" \t\r\n")) EXPECT_TRUE(IsWhiteSpace(c)) << int(c);
    for (char c : std::string_view("\v\fa0\"")) EXPECT_FALSE(IsWhiteSpace(c)) << int(c);
    // Tested apart from the loops, because a string_view made from a literal ends at its first
    // NUL.
    EXPECT_FALSE(IsWhiteSpace('\0'));
}

TEST(TextTrimTest, SkipWhiteSpacePassesOverTheStartOnly) {
    EXPECT_EQ(SkipWhiteSpace(" \t\r\n 3 102 "), "3 102 ");
    EXPECT_EQ(SkipWhiteSpace("word"), "word");
    EXPECT_EQ(SkipWhiteSpace("\r\n"), "");
    EXPECT_EQ(SkipWhiteSpace(""), "");
}

}  // namespace
