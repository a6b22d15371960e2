/*
 * Checks the run document against exact texts, so the order of the keys and the lack of spaces are
 * part of what is tested. The records are built by hand from in-memory outputs and fixed moments,
 * which makes the start and end times predictable. A change to the document's form has to be made
 * in these texts too.
 */
#include "cli/run_document.h"

#include <gtest/gtest.h>

namespace {

// The clock's tick is finer than a millisecond, so the conversion loses nothing.
std::chrono::system_clock::time_point At(std::int64_t milliseconds) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(milliseconds));
}

TEST(RunDocument, UtcTimesWithMilliseconds) {
    EXPECT_EQ(UtcTimeText(At(0)), "1970-01-01T00:00:00.000Z");
    // The 125 shows that milliseconds are kept; the zero above shows that they are padded to three
    // digits.
    EXPECT_EQ(UtcTimeText(At(1797623407125)), "2026-12-18T19:50:07.125Z");
}

TEST(RunDocument, AListRunWithItsParametersStatisticsAndFailure) {
    CMemoryList list;
    list.SetColumns({"#", "Address", "Time"});
    // InsertRow gives back the row that SetCell then fills. Time is left unset, so it is "" in
    // "rows" and null in "results".
    list.SetCell(list.InsertRow(0, "1"), 1, "10.0.0.1");
    // This row has its number alone, which tests the filling up of short rows. As neither row has
    // a time, the summary counts 2 sent, 0 received and 100 percent lost.
    list.InsertRow(1, "2");
    CMemoryTextLine statistics;
    statistics.SetText("Out 2");
    // Replaces the first text; only the last one may reach the document.
    statistics.SetText("Out 2, in 1");
    CMemoryTextPane pane;
    // Timeout is given twice and the 2 has to win over the 9, while Quiet has no value and becomes
    // "". Designated initializers must keep the order in which CRunRecord declares its fields.
    const CRunRecord record{.function = "Ping",
                            .parameters = "Ping://host?Timeout=2?Packets=2?Timeout=9?Quiet",
                            .list = &list,
                            .pane = &pane,
                            .statistics = &statistics,
                            .errorCode = 11001,
                            .errorText = "Failed\r\nHost not found",
                            .failed = true,
                            .status = 1,
                            .start = At(1000),
                            .end = At(2500)};
    EXPECT_EQ(RunDocument(record),
              "{\"type\":\"run\",\"schema\":2,\"function\":\"Ping\","
              "\"parameters\":{\"Address\":\"host\",\"Timeout\":\"2\",\"Packets\":\"2\","
              "\"Quiet\":\"\"},"
              "\"columns\":[\"#\",\"Address\",\"Time\"],"
              "\"rows\":[{\"#\":\"1\",\"Address\":\"10.0.0.1\",\"Time\":\"\"},"
              "{\"#\":\"2\",\"Address\":\"\",\"Time\":\"\"}],"
              "\"results\":[{\"number\":1,\"address\":\"10.0.0.1\",\"time\":null},"
              "{\"number\":2,\"address\":null,\"time\":null}],"
              "\"summary\":{\"sent\":2,\"received\":0,\"loss_percent\":100,\"min_ms\":null,"
              "\"avg_ms\":null,\"max_ms\":null,\"stddev_ms\":null},"
              "\"text\":\"\",\"statistics\":\"Out 2, in 1\","
              "\"error\":{\"code\":11001,\"text\":\"Failed\\nHost not found\"},"
              "\"start\":\"1970-01-01T00:00:01.000Z\",\"end\":{\"reason\":\"failed\","
              "\"code\":11001,\"text\":\"Failed\\nHost not found\",\"status\":1,"
              "\"time\":\"1970-01-01T00:00:02.500Z\"}}\n");
}

TEST(RunDocument, ATextRunWithoutParametersOrOutputs) {
    CMemoryList list;
    CMemoryTextPane pane;
    // The line end is split over two calls, "\r" in one and "\n" in the next, and still has to
    // come out as a single "\n".
    pane.Append("line one\r");
    pane.Append("\nline two\r\n");
    // Neither time is set, so both are the clock's epoch, and without an error text "end" has null
    // where "error" has "".
    const CRunRecord withPane{.function = "Quote Of The Day", .list = &list, .pane = &pane};
    EXPECT_EQ(RunDocument(withPane),
              "{\"type\":\"run\",\"schema\":2,\"function\":\"Quote Of The Day\","
              "\"parameters\":{},\"columns\":[],\"rows\":[],\"results\":[],\"summary\":null,"
              "\"text\":\"line one\\nline two\\n\","
              "\"statistics\":\"\",\"error\":{\"code\":0,\"text\":\"\"},"
              "\"start\":\"1970-01-01T00:00:00.000Z\",\"end\":{\"reason\":\"finished\","
              "\"code\":0,\"text\":null,\"status\":0,\"time\":\"1970-01-01T00:00:00.000Z\"}}\n");
    // All output pointers are null here. Only the part that depends on them is searched for, and
    // the summary is still an object with 0 rows.
    const CRunRecord bare{.function = "DBScanner"};
    EXPECT_NE(RunDocument(bare).find("\"columns\":[],\"rows\":[],\"results\":[],"
                                     "\"summary\":{\"rows\":0},\"text\":\"\",\"statistics\":\"\""),
              std::string::npos);
}

TEST(RunDocument, EndReasons) {
    EXPECT_EQ(EndReason(false, false, 0, ""), "finished");
    EXPECT_EQ(EndReason(true, false, 0, ""), "stopped");
    // Code and text both tell of a failure, the text even of a time-out, but the stop comes first.
    EXPECT_EQ(EndReason(true, true, 7, "returned error 10060"), "stopped");
    EXPECT_EQ(EndReason(false, true, 7, "Host not found"), "failed");
    // The code 7 is not the time-out's, so only the text can give the reason.
    EXPECT_EQ(EndReason(false, true, 7,
                        "Windows Socket Error:\nThe function 'connect' returned error 10060 "
                        "(Connection timed out)"),
              "timeout");
    // The reverse case: no text, and the code alone decides.
    EXPECT_EQ(EndReason(false, true, 10060, ""), "timeout");
}

}  // namespace
