/*
 * Checks the exact JSON text of typed rows, run summaries and single numbers, so key order and
 * number format are part of what is tested. The lists are built by hand through the same column
 * constants and heading sets, without any network. PingList serves both the row test and the
 * summary tests, so a change to its rows alters the expected figures in each.
 */
#include "cli/typed_rows.h"
#include "foundation/result_columns.h"

#include <gtest/gtest.h>

namespace {

// A Ping list as the echo engine fills it: two answers with their precise round trips, one
// request without answer.
CMemoryList PingList() {
    CMemoryList list;
    list.SetColumns(kEchoHeadings);
    struct Row {
        const char *address, *host, *message, *ttl, *time;
        // The round trip stored beside the shown text; -1 means that none is stored.
        double precise;
    } rows[] = {{"10.0.0.1", "host.test", "Echo Reply", "64", "0", 0.043},
                {"", "No response", "", "", "", -1},
                {"10.0.0.1", "Unavailable", "Echo Reply", "64", "2", 2.5}};
    for (const Row& r : rows) {
        // The first column is filled by InsertRow itself, with the row count plus one, so the rows
        // are numbered 1, 2 and 3.
        const int row = list.InsertRow(list.RowCount(), std::to_string(list.RowCount() + 1));
        list.SetCell(row, kEchoAddress, r.address);
        list.SetCell(row, kEchoHostName, r.host);
        list.SetCell(row, kEchoMsgType, r.message);
        list.SetCell(row, kEchoTtl, r.ttl);
        list.SetCell(row, kEchoTime, r.time);
        if (r.precise >= 0) list.SetCellValue(row, kEchoTime, r.precise);
    }
    return list;
}

// The first row shows "0" but must give 0.043, which proves that the stored value wins over the
// text. The third has an answer but no name: "Unavailable" becomes null while "lost" stays null
// too.
TEST(TypedRows, EchoRowsTypedWithThePreciseRoundTripAndNullsForTheLostRequest) {
    EXPECT_EQ(TypedRows(PingList()),
              "[{\"number\":1,\"address\":\"10.0.0.1\",\"host_name\":\"host.test\","
              "\"msg_type\":\"Echo Reply\",\"ttl\":64,\"rtt_ms\":0.043,\"answered\":true,"
              "\"lost\":null},"
              "{\"number\":2,\"address\":null,\"host_name\":null,\"msg_type\":null,\"ttl\":null,"
              "\"rtt_ms\":null,\"answered\":false,\"lost\":\"No response\"},"
              "{\"number\":3,\"address\":\"10.0.0.1\",\"host_name\":null,"
              "\"msg_type\":\"Echo Reply\",\"ttl\":64,\"rtt_ms\":2.5,\"answered\":true,"
              "\"lost\":null}]");
}

// A kept trace's hop table: a hop with answers, a second address of it, a hop without answers.
TEST(TypedRows, KeptTraceHopsTypedWithTheirMilliseconds) {
    CMemoryList list;
    list.SetColumns(kHopHeadings);
    const char* const rows[][11] = {
        {"1", "10.0.0.1", "r1.test", "0.0", "3", "0.1", "0.2", "0.1", "0.4", "0.1", "0.2"},
        {"", "10.0.0.9", "Unavailable", "", "", "", "", "", "", "", ""},
        {"2", "", "", "100.0", "3", "", "", "", "", "", ""}};
    for (const auto& cells : rows) {
        const int row = list.InsertRow(list.RowCount(), cells[0]);
        // Starts at 1 because InsertRow has already written column 0, the hop number.
        for (int column = 1; column < 11; ++column) {
            list.SetCell(row, column, cells[column]);
        }
    }
    EXPECT_EQ(TypedRow(list, 0),
              "{\"hop\":1,\"address\":\"10.0.0.1\",\"host_name\":\"r1.test\","
              "\"loss_percent\":0,\"sent\":3,\"last_ms\":0.1,\"avg_ms\":0.2,\"best_ms\":0.1,"
              "\"worst_ms\":0.4,\"stdev_ms\":0.1,\"jitter_ms\":0.2}");
    // A further address of the same hop has an empty hop number and no figures. All of these must
    // be null, since a 0 would read as a measured value.
    EXPECT_EQ(TypedRow(list, 1),
              "{\"hop\":null,\"address\":\"10.0.0.9\",\"host_name\":null,\"loss_percent\":null,"
              "\"sent\":null,\"last_ms\":null,\"avg_ms\":null,\"best_ms\":null,"
              "\"worst_ms\":null,\"stdev_ms\":null,\"jitter_ms\":null}");
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // object and leaves the remaining columns open.
    EXPECT_EQ(TypedRow(list, 2).rfind("{\"hop\":2,\"address\":null,\"host_name\":null,"
                                      "\"loss_percent\":100,\"sent\":3,\"last_ms\":null,",
                                      0),
              0u);
}

TEST(TypedRows, PingSummaryFromThePreciseRoundTrips) {
    // Two of three requests were answered, so the loss is 33.333. The mean of 0.043 and 2.5 is
    // 1.2715, written as 1.272, and the deviation 1.2285 is written as 1.229. With the shown texts
    // "0" and "2" the mean would be 1.
    EXPECT_EQ(RunSummary("Ping", PingList(), {}),
              "{\"sent\":3,\"received\":2,\"loss_percent\":33.333,\"min_ms\":0.043,"
              "\"avg_ms\":1.272,\"max_ms\":2.5,\"stddev_ms\":1.229}");
    // The same rows read as a trace: the unanswered one in the middle still counts as a hop, and
    // the target is reached because the last row is an "Echo Reply".
    EXPECT_EQ(RunSummary("TraceRoute", PingList(), {}),
              "{\"hops\":3,\"answered\":2,\"reached\":true}");
    EXPECT_EQ(RunSummary("Finger", PingList(), {}), "null");
    EXPECT_EQ(RunSummary("Ping", CMemoryList(), {}),  // the host was not found
              "{\"sent\":0,\"received\":0,\"loss_percent\":null,\"min_ms\":null,"
              "\"avg_ms\":null,\"max_ms\":null,\"stddev_ms\":null}");
}

TEST(TypedRows, ScanAndDatabaseRows) {
    CMemoryList scan;
    scan.SetColumns(kPortScanHeadings);
    const int row = scan.InsertRow(0, "1");
    scan.SetCell(row, kScanAddress, "10.0.0.2");
    scan.SetCell(row, kScanHostName, "Not available");
    scan.SetCell(row, kScanPort, "13");
    scan.SetCell(row, kScanProtocol, "tcp");
    scan.SetCell(row, kScanService, "daytime");
    EXPECT_EQ(TypedRow(scan, row),
              "{\"number\":1,\"address\":\"10.0.0.2\",\"host_name\":null,\"port\":13,"
              "\"protocol\":\"tcp\",\"service\":\"daytime\",\"response\":null}");
    // Without figures from the engine the port counts are null, while the row count comes from the
    // list and is known.
    EXPECT_EQ(RunSummary("NetScanner", scan, {}),
              "{\"rows\":1,\"open\":null,\"closed\":null,\"silent\":null}");
    CMemoryRunData counts;
    counts.SetFigure("open", 0);
    counts.SetFigure("closed", 3);
    counts.SetFigure("silent", 2);
    counts.SetFigure("open", 1);  // set again: the last value counts
    EXPECT_EQ(RunSummary("NetScanner", scan, counts),
              "{\"rows\":1,\"open\":1,\"closed\":3,\"silent\":2}");

    CMemoryList protocols;
    protocols.SetColumns(kProtocolHeadings);
    protocols.SetCell(protocols.InsertRow(0, "6"), kProtocolName, "tcp");
    // The two blanks between the names must not produce an empty alias.
    protocols.SetCell(0, kProtocolAliases, "TCP  tcp6");
    // "x" stands in a number column, so it must become null and not a string. The aliases cell is
    // never set and gives an empty array, not null.
    protocols.SetCell(protocols.InsertRow(1, "x"), kProtocolName, "odd");
    EXPECT_EQ(TypedRows(protocols),
              "[{\"number\":6,\"protocol\":\"tcp\",\"aliases\":[\"TCP\",\"tcp6\"]},"
              "{\"number\":null,\"protocol\":\"odd\",\"aliases\":[]}]");
}

TEST(TypedRows, TimeSummaryFromTheEnginesFigures) {
    // Empty run data still yields every key, each with null.
    EXPECT_EQ(RunSummary("Time", CMemoryList(), {}),
              "{\"server_time\":null,\"offset_ms\":null,\"round_trip_ms\":null,"
              "\"stratum\":null}");
    CMemoryRunData figures;
    // The half millisecond tells rounding down from rounding to nearest: .1255 must give .125Z,
    // not .126Z. The offset -3.2504 rounds to -3.250 and loses its last zero.
    figures.SetFigure("server_time_s", 1797623407.1255);
    figures.SetFigure("offset_ms", -3.2504);
    figures.SetFigure("round_trip_ms", 0.187);
    figures.SetFigure("stratum", 2);
    EXPECT_EQ(RunSummary("Time", CMemoryList(), figures),
              "{\"server_time\":\"2026-12-18T19:50:07.125Z\",\"offset_ms\":-3.25,"
              "\"round_trip_ms\":0.187,\"stratum\":2}");
}

TEST(TypedRows, NumbersTheSameInEveryLocale) {
    EXPECT_EQ(JsonNumber(0), "0");
    EXPECT_EQ(JsonNumber(64), "64");
    EXPECT_EQ(JsonNumber(0.043), "0.043");
    EXPECT_EQ(JsonNumber(12.3456), "12.346");
    // Rounds to minus zero, which must lose its sign.
    EXPECT_EQ(JsonNumber(-0.0001), "0");
    // Infinity has no form in JSON.
    EXPECT_EQ(JsonNumber(1.0 / 0.0), "null");
}

}  // namespace
