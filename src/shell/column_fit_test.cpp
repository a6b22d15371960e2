#include "shell/column_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnFit, TheFirstRowsWidenTheColumnsTheUserLeftAlone) {
    CColumnFit fit;
    fit.SetColumnCount(3);
    struct CCase {
        int column, row, width, textWidth, expected;
    };
    const CCase cases[] = {
        {1, 0, 40, 90, 90 + CColumnFit::kCellMargin},   // "10.91.0.1" in a narrow column
        {1, 5, 120, 30, 120},                           // never narrower
        {1, CColumnFit::kFitRows - 1, 40, 90, 106},     // the last row that counts
        {1, CColumnFit::kFitRows, 40, 90, 40},          // later rows leave it
        {3, 0, 40, 90, 40},                             // no such column
        {-1, 0, 40, 90, 40},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(fit.Width(c.column, c.row, c.width, c.textWidth), c.expected)
            << c.column << " " << c.row;
    }
    fit.OnUserSized(2);
    EXPECT_EQ(fit.Width(2, 0, 25, 90), 25);
    fit.SetColumnCount(3);  // new headings: the user's sizes were of the old ones
    EXPECT_EQ(fit.Width(2, 0, 25, 90), 106);
}

}  // namespace
