// Sends echo requests to one host through the ICMP echo engine, one after
// another with no pause, and prints how many were answered and the time per
// request. bench/ping_vs_iputils.sh runs it inside a namespace beside iputils
// ping.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "icmp/icmp_socket.h"
#include "platform/event_loop.h"

namespace {

class CBenchPing : public CICMPSocket {
public:
    using CICMPSocket::CICMPSocket;
    void OnFinished() override { finished = true; }
    bool finished = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: icmp_ping_bench HOST [COUNT]\n");
        return 2;
    }
    const std::string host = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    platform::CEventLoop loop;
    CMemoryList list;
    list.SetColumns(kEchoHeadings);
    CMemoryTextLine statistics;
    CBenchPing ping(loop);
    ping.SetMode(CICMPSocket::kPingMode);
    ping.SetListControl(&list);
    ping.SetStatisticsWindow(&statistics);
    ping.SetHost(CPingHost::FromText(host));
    ping.SetTimeout(1);
    ping.SetDelay(0);
    ping.SetPacketCount(count);
    ping.SetPacketSize(56);  // 64-byte messages, as iputils ping sends by default
    ping.SetResolveAddresses(false);
    ping.Reset();
    const auto start = std::chrono::steady_clock::now();
    ping.Go();
    while (!ping.finished) loop.RunOnce(-1);
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%s\n%d requests in %.1f ms: %.1f us per request\n", statistics.Text().c_str(),
                count, elapsed.count() / 1000, elapsed.count() / count);
    return ping.GetLastErrorCode() == 0 ? 0 : 1;
}
