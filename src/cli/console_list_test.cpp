#include <gtest/gtest.h>

#include <sstream>

#include "cli/console_outputs.h"

namespace {

TEST(ConsoleList, RowsArePrintedWhenTheyAreComplete) {
    std::ostringstream out;
    CConsoleList list(out);
    list.SetColumns({"#", "Host Name"});
    int row = list.InsertRow(0, "1");
    list.SetCell(row, "Host Name", "No response");
    EXPECT_EQ(out.str(), "");
    list.RowComplete(row);
    EXPECT_EQ(out.str(), "#\tHost Name\n1\tNo response\n");
    // A late answer gets a row of the same number before the one printed.
    row = list.InsertRow(0, "1");
    list.SetCell(row, "Host Name", "late.example");
    list.RowComplete(row);
    list.RowComplete(row);
    list.InsertRow(2, "2");
    EXPECT_EQ(out.str(), "#\tHost Name\n1\tNo response\n1\tlate.example\n");
    std::ostringstream end;
    list.Print(end);
    EXPECT_EQ(end.str(), "2\t\n");
}

TEST(ConsoleList, ResetRowsArePrintedAgainWithoutASecondHeading) {
    std::ostringstream out;
    CConsoleList list(out);
    list.SetColumns({"#"});
    list.RowComplete(list.InsertRow(0, "1"));
    list.DeleteAllRows();
    list.RowComplete(list.InsertRow(0, "1"));
    list.RowComplete(5);
    EXPECT_EQ(out.str(), "#\n1\n1\n");
}

}  // namespace
