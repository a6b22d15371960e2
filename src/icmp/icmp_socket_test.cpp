// The echo engine on this machine's loopback, where the test may open an ICMP socket (as root,
// or in a group of net.ipv4.ping_group_range): a ping of N requests sends N, pauses only between
// them and stops as the last answer comes, not one pause later. A request to the loopback's
// broadcast address cannot be sent (the socket does not broadcast), so nothing leaves the
// machine: Ping and TraceRoute end with the send's failure and its code, the ping range gives
// the address a row and goes on.
#include "icmp/icmp_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/failure_codes.h"
#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "foundation/socket_error_text.h"
#include "platform/event_loop.h"
#include "platform/test_recorder.h"

using namespace platform;

namespace {

constexpr int kPermissionDenied = 10013;  // EACCES as the socket layer gives it

class CPingRun : public CICMPSocket {
public:
    using CICMPSocket::CICMPSocket;
    void OnFinished() override { ++finished; }
    int finished = 0;
};

bool CanOpenIcmpSocket(CEventLoop& loop) {
    const SOCKET probe = loop.Sockets().Socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (probe == INVALID_SOCKET) return false;
    loop.Sockets().CloseSocket(probe);
    return true;
}

TEST(IcmpSocketTest, APingOfNRequestsSendsNAndStopsWithTheLastAnswer) {
    CEventLoop loop;
    if (!CanOpenIcmpSocket(loop)) GTEST_SKIP() << "no ICMP socket for this user";
    for (const int packets : {1, 3}) {
        SCOPED_TRACE(packets);
        CPingRun ping(loop);
        CMemoryList list;
        list.SetColumns(kEchoHeadings);
        CMemoryTextLine status, statistics;
        ping.SetMode(CICMPSocket::kPingMode);
        ping.SetStatusWindow(&status);
        ping.SetListControl(&list);
        ping.SetStatisticsWindow(&statistics);
        ping.SetHost(CPingHost::FromText("127.0.0.1"));
        ping.SetTimeout(5);
        ping.SetDelay(100);
        ping.SetPacketCount(packets);
        ping.SetPacketSize(64);
        ping.SetResolveAddresses(false);
        ping.SetQuiet(true);
        ping.Reset();
        ping.Go();
        ASSERT_TRUE(RunUntil(
            loop, [&] { return ping.finished > 0; }, std::chrono::seconds(10)));
        EXPECT_EQ(ping.finished, 1);
        EXPECT_EQ(ping.GetLastErrorCode(), 0);
        EXPECT_EQ(ping.Answers(), packets);
        ASSERT_EQ(list.RowCount(), packets);
        for (int row = 0; row < packets; ++row) {
            EXPECT_EQ(list.GetCell(row, kEchoNumber), std::to_string(row + 1));
            EXPECT_EQ(list.GetCell(row, kEchoMsgType), "Echo Reply");
        }
        EXPECT_EQ(statistics.Text().rfind("Out " + std::to_string(packets) + ", in " +
                                              std::to_string(packets) + ", loss 0%",
                                          0),
                  0u)
            << statistics.Text();
        const auto& texts = status.History();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Waiting for 100 ms"), packets - 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(),
                             "Sent ICMP message to 127.0.0.1: Waiting for response"),
                  packets);
    }
}

TEST(IcmpSocketTest, ASendThatCannotGoEndsPingAndTraceRouteWithItsCode) {
    CEventLoop loop;
    if (!CanOpenIcmpSocket(loop)) GTEST_SKIP() << "no ICMP socket for this user";
    const std::string broadcast = "127.255.255.255";
    struct CCase {
        CICMPSocket::EMode mode;
        int code;
        int rows;
    };
    const CCase cases[] = {
        {CICMPSocket::kPingMode, failure_code::echo::kSendTo, 0},
        {CICMPSocket::kTraceRouteMode, failure_code::echo::kSendTo, 0},
        {CICMPSocket::kPingRangeMode, failure_code::kNoFailure, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.mode);
        CPingRun run(loop);
        CMemoryList list;
        list.SetColumns(kEchoHeadings);
        run.SetMode(c.mode);
        run.SetListControl(&list);
        if (c.mode == CICMPSocket::kPingRangeMode) {
            run.SetRange(broadcast, broadcast);
        } else {
            run.SetHost(CPingHost::FromText(broadcast));
        }
        run.SetTimeout(1);
        run.SetPacketCount(1);
        run.SetPacketSize(32);
        run.SetHopRange(1, 1);
        run.SetResolveAddresses(false);
        run.SetQuiet(true);
        run.Reset();
        run.Go();
        ASSERT_TRUE(RunUntil(
            loop, [&] { return run.finished > 0; }, std::chrono::seconds(10)));
        EXPECT_EQ(run.finished, 1);
        EXPECT_EQ(run.GetLastErrorCode(), c.code);
        ASSERT_EQ(list.RowCount(), c.rows);
        if (c.code != failure_code::kNoFailure) {
            EXPECT_EQ(run.GetLastErrorText(), FormatSocketError("sendto", kPermissionDenied));
        } else {
            EXPECT_EQ(list.GetCell(0, kEchoAddress), broadcast);
            EXPECT_EQ(list.GetCell(0, kEchoMsgType),
                      FormatSocketErrorLine("sendto", kPermissionDenied));
        }
    }
}

// The host as the report and the log show it: an IPv4 address typed as "host - host" (the
// range's way), anything else as typed; a range as "first - last" unless it is one IPv6
// address. No socket is opened.
TEST(IcmpSocketTest, TheParameterBlockShowsTheHostOrTheRangeAsTyped) {
    CEventLoop loop;
    struct Case {
        const char* first;
        const char* last;  // nullptr: a ping's host
        const char* line;
    };
    const Case cases[] = {
        {"10.1", nullptr, "Address: 10.1 - 10.1\r\n"},
        {"me", nullptr, "Address: me\r\n"},
        {"[fd00::1]", nullptr, "Address: [fd00::1]\r\n"},
        {"target.test", nullptr, "Address: target.test\r\n"},
        {"10.0.0.1", "10.0.0.1", "Address Range: 10.0.0.1 - 10.0.0.1\r\n"},
        {"10.0.0.1", "10.0.0.9", "Address Range: 10.0.0.1 - 10.0.0.9\r\n"},
        {"fd00::1", "fd00::1", "Address Range: fd00::1\r\n"},
        {"fd00::1", "fd00::5", "Address Range: fd00::1 - fd00::5\r\n"},
    };
    for (const Case& c : cases) {
        CPingRun ping(loop);
        if (c.last) {
            ping.SetMode(CICMPSocket::kPingRangeMode);
            ping.SetRange(c.first, c.last);
        } else {
            ping.SetMode(CICMPSocket::kPingMode);
            ping.SetHost(CPingHost::FromText(c.first));
        }
        EXPECT_NE(ping.GetReportText().find(c.line), std::string::npos) << c.first;
    }
}

// The status line names an IPv4 host in its dotted form and this host as typed.
TEST(IcmpSocketTest, TheStatusLineNamesTheHostSentTo) {
    CEventLoop loop;
    if (!CanOpenIcmpSocket(loop)) GTEST_SKIP() << "no ICMP socket for this user";
    for (const auto& [typed, shown] :
         {std::pair{"127.1", "127.0.0.1"}, std::pair{"MySelf", "MySelf"}}) {
        CPingRun ping(loop);
        CMemoryTextLine status;
        ping.SetMode(CICMPSocket::kPingMode);
        ping.SetStatusWindow(&status);
        ping.SetHost(CPingHost::FromText(typed));
        ping.SetTimeout(5);
        ping.SetPacketCount(1);
        ping.SetPacketSize(64);
        ping.SetQuiet(true);
        ping.Reset();
        ping.Go();
        ASSERT_TRUE(RunUntil(
            loop, [&] { return ping.finished > 0; }, std::chrono::seconds(10)));
        EXPECT_EQ(ping.Answers(), 1) << typed;
        const auto& texts = status.History();
        EXPECT_EQ(
            std::count(texts.begin(), texts.end(),
                       "Sent ICMP message to " + std::string(shown) + ": Waiting for response"),
            1)
            << typed;
    }
}

}  // namespace
