#include <gtest/gtest.h>

#include <sstream>

#include "cli/console_outputs.h"
#include "foundation/result_columns.h"

namespace {

TEST(ConsoleList, RowsArePrintedWhenTheyAreComplete) {
    std::ostringstream out;
    CConsoleList list(out);
    list.SetColumns({"#", "Host Name"});
    int row = list.InsertRow(0, "1");
    list.SetCell(row, 1, "No response");
    EXPECT_EQ(out.str(), "");
    list.RowComplete(row);
    EXPECT_EQ(out.str(), "#\tHost Name\n1\tNo response\n");
    // A late answer gets a row of the same number before the one printed.
    row = list.InsertRow(0, "1");
    list.SetCell(row, 1, "late.example");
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

namespace {

// A hostile name with line ends or tabs keeps its row on one line of tab-separated cells, on a
// terminal and in a pipe; a terminal also sees ESC and BEL in visible form.
TEST(ConsoleList, LineEndsAndTabsInACellStayOnItsLine) {
    for (const bool terminal : {false, true}) {
        std::ostringstream out;
        CConsoleList list(out, terminal);
        list.SetColumns(kResolveHeadings);
        const int row = list.InsertRow(0, "1");
        list.SetCell(row, kResolveAddress, "10.0.0.1");
        list.SetCell(row, kResolveHostName, "cr\rlf\ncrlf\r\ntab\tend\x1b\a");
        list.RowComplete(row);
        EXPECT_EQ(out.str(),
                  std::string("#\tAddress\tHost Name\n1\t10.0.0.1\tcr^Mlf^Jcrlf^M^Jtab^Iend") +
                      (terminal ? "^[^G" : "\x1b\a") + "\n")
            << terminal;
    }
}

}  // namespace
