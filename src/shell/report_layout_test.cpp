/*
 * Checks the steps that turn report text into printed pages: tabs become blanks, the text is cut
 * at its line ends, a line too wide for the page is broken into pieces, and Paginate places the
 * pieces on pages with positions and a footer. The first three steps are tested through tables
 * whose input is shown when a row fails. The paging tests compare exact positions and page counts
 * as plain data, so nothing has to be drawn.
 */
#include "shell/report_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportLayout, TabsGoToTheNextMultipleOfEightColumns) {
    // Counting columns from 0, the first tab of "ab\t\tc" fills columns 2 to 7 and the second 8 to
    // 15. A tab that already stands on a multiple of eight moves a full eight columns.
    const struct {
        const char* line;
        const char* printed;
    } cases[] = {
        {"a\tb", "a       b"},
        {"abcdefgh\tx", "abcdefgh        x"},
        {"\t\tx", "                x"},
        {"ab\t\tc", "ab              c"},
        {"\xc3\xa4\tb", "\xc3\xa4       b"},  // one column for a two-byte letter
        {"no tabs", "no tabs"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CReportLayout::ExpandTabs(c.line), c.printed) << c.line;
}

TEST(ReportLayout, LinesEndAtEachLineEnd) {
    using V = std::vector<std::string_view>;
    // A line end closes the line before it, so text ending with one yields no empty last line,
    // while two in a row leave an empty line between them.
    const struct {
        const char* text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},  // a lone line end keeps the next line's first letter
        {"a\n\r\nb", {"a", "", "b"}},
        {"last", {"last"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CReportLayout::Lines(c.text), c.lines) << c.text;
}

TEST(ReportLayout, ALineWiderThanThePageGoesOnInTheNext) {
    using V = std::vector<std::string>;
    // The break comes after the last blank that fits, and the blank stays with the earlier piece.
    // A width of 0 turns breaking off, and an empty line still gives one empty piece.
    const struct {
        const char* line;
        int columns;
        V pieces;
    } cases[] = {
        {"abc def", 4, {"abc ", "def"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},  // no blank: broken where the width ends
        {"ab cdefgh", 4, {"ab ", "cdef", "gh"}},
        {"abcd", 4, {"abcd"}},
        {"\xc3\xa4\xc3\xa4\xc3\xa4", 2, {"\xc3\xa4\xc3\xa4", "\xc3\xa4"}},
        {"any length", 0, {"any length"}},
        {"", 5, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(CReportLayout::Break(c.line, c.columns), c.pieces) << c.line;
    // The fourth metric is the width in columns. At 4 the first line takes two places, so x is the
    // third printed line, at 40 + 2 * 10 = 60.
    const std::vector<CPrintedPage> pages = CReportLayout::Paginate("abc def\r\nx", {200, 10, 30, 4});
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].lines.size(), 3u);
    EXPECT_EQ(pages[0].lines[1].text, "def");
    EXPECT_EQ(pages[0].lines[2].top, 60);
}

TEST(ReportLayout, AHundredLinesOnPagesOfSixtyMakeTwoNumberedPages) {
    // 68 line heights: 4 above the first line, 4 below the usable bottom, 60 lines between.
    const CPrintMetrics metrics{68 * 10, 10, 30};
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    const std::vector<CPrintedPage> pages = CReportLayout::Paginate(text, metrics);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].footer, "Page 1");
    EXPECT_EQ(pages[1].footer, "Page 2");
    EXPECT_EQ(pages[0].footerTop, 670);
    ASSERT_EQ(pages[0].lines.size(), 60u);
    EXPECT_EQ(pages[0].lines.front().top, 40);
    // The sixtieth line starts 59 line heights below the first, at 40 + 59 * 10 = 630, and ends on
    // the usable bottom at 640.
    EXPECT_EQ(pages[0].lines.back().top, 630);
    EXPECT_EQ(pages[0].lines.back().text, "line 60");
    ASSERT_EQ(pages[1].lines.size(), 40u);
    EXPECT_EQ(pages[1].lines.front().top, 40);
    EXPECT_EQ(pages[1].lines.front().text, "line 61");
    EXPECT_EQ(CReportLayout::Header(), "Tarnwick Version 2.5 beta 3");
}

TEST(ReportLayout, PageEdges) {
    const CPrintMetrics sixty{680, 10, 30};
    std::string exactly;
    for (int i = 0; i < 60; ++i) exactly += "x\r\n";
    EXPECT_EQ(CReportLayout::Paginate(exactly, sixty).size(), 1u);  // no empty last page
    EXPECT_EQ(CReportLayout::Paginate(exactly + "y", sixty).size(), 2u);
    EXPECT_TRUE(CReportLayout::Paginate("", sixty).empty());  // no page, so no job
    // A page with no room still takes a line each, and a zero line height counts as one.
    EXPECT_EQ(CReportLayout::Paginate("a\r\nb\r\n", {10, 10, 30}).size(), 2u);
    EXPECT_EQ(CReportLayout::Paginate("a", {0, 0, 0}).size(), 1u);
}

}  // namespace
