/*
 * Runs the same two writes through the CSV, JSON lines and JSON lists and compares the printed
 * text. One row is told complete and the other is not, so both the immediate output and the final
 * Print are covered.
 */
#include "cli/machine_lists.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// An engine's writes: a row completed, then one that is completed only at the end.
void WriteRows(CConsoleList& list) {
    list.SetColumns({"#", "Host Name"});
    const int row = list.InsertRow(0, "1");
    list.SetCell(row, 1, "a, \"b\"");
    list.RowComplete(row);
    // This row is never told complete, so only Print can bring it out.
    list.InsertRow(1, "2");
}

TEST(MachineLists, CsvRowsAsTheyCompleteAndTheRestAtTheEnd) {
    std::ostringstream out;
    CCsvList list(out);
    WriteRows(list);
    EXPECT_EQ(out.str(), "#,Host Name\n1,\"a, \"\"b\"\"\"\n");
    list.Print(out);
    // The stream still holds the earlier text; Print adds just the second row, without repeating
    // the heading.
    EXPECT_EQ(out.str(), "#,Host Name\n1,\"a, \"\"b\"\"\"\n2,\n");
}

TEST(MachineLists, JsonLinesHaveNoHeadingLine) {
    std::ostringstream out;
    CJsonLinesList list(out, "NetScanner");
    WriteRows(list);
    list.Print(out);
    EXPECT_EQ(out.str(),
              "{\"type\":\"row\",\"schema\":2,\"function\":\"NetScanner\",\"row\":{\"#\":\"1\","
              "\"Host Name\":\"a, \\\"b\\\"\"},\"result\":{\"number\":1,"
              "\"host_name\":\"a, \\\"b\\\"\"}}\n"
              "{\"type\":\"row\",\"schema\":2,\"function\":\"NetScanner\",\"row\":{\"#\":\"2\","
              "\"Host Name\":\"\"},\"result\":{\"number\":2,\"host_name\":null}}\n");
}

TEST(MachineLists, TheJsonListPrintsNothing) {
    std::ostringstream out;
    std::unique_ptr<CConsoleList> list = MakeConsoleList(ECliFormat::kJson, out, "Ping");
    WriteRows(*list);
    EXPECT_EQ(out.str(), "");
    // Both rows must still be there, since the JSON document is written from them.
    EXPECT_EQ(list->RowCount(), 2);
}

}  // namespace
