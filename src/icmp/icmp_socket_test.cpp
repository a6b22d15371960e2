// The echo engine on this machine's loopback, where the test may open an ICMP socket (as root,
// or in a group of net.ipv4.ping_group_range): a ping of N requests sends N, pauses only between
// them and stops as the last answer comes, not one pause later.
#include "icmp/icmp_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <algorithm>
#include <string>

#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "platform/event_loop.h"
#include "platform/test_recorder.h"

using namespace platform;

namespace {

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
        ping.SetHost("127.0.0.1", "127.0.0.1");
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

}  // namespace
