// tarnwick-delay-line: links as slow and lossy as real ones, for the net tests and benches.
//
//   tarnwick-delay-line [--seed N] DEVICE LINK...
//   LINK = PREFIX:DELAY_MS[:JITTER_PERCENT[:LOSS_PERCENT]]   e.g. 10.62.9.0/24:30:50:5
//
// Run inside a router namespace (as root). It makes the TUN device DEVICE there and sends
// through it, by policy routing, every packet the router forwards to one of the prefixes:
// the program holds each for its link's delay, give or take the jitter (a uniform share of
// the delay, so ±50% of 30 ms is 15-45 ms and packets may pass each other as on a real
// link), drops it at the loss rate, and writes it back to the kernel, which forwards it on
// as usual. A packet matches the longest prefix that holds its destination. A packet's fate
// (lost or not, its share of the jitter) follows from the seed, its link, its destination
// (for TCP and UDP its destination port too) and how many packets of its flow came before
// it: a TCP or UDP flow is one pair of ports, the echo requests of one ICMP identifier are
// one flow, and everything else to an address is one. So with --seed the n-th packet of a
// flow meets the same fate in every run, whatever else the line carries: two programs that
// send the same tries to an address, one after the other or side by side, lose the same
// ones. Each lost packet is told on the standard output ("lost 10.62.9.17 3": the
// destination and the packet's number in its flow). The router's own packets (its "TTL Exceeded"
// and "Host Unreachable") are not delayed by its own line; a line on the next router toward the
// sender delays them.
//
// Going through the TUN device costs the packet a second forwarding step: the program gives
// the TTL back, so a trace counts the router once. It prints "ready" when the routes are in
// place and runs until it is ended; the routes go with its device.
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct CLink {
    uint32_t network = 0;  // host order
    uint32_t mask = 0;
    int prefixLength = 0;
    double delayMs = 0;
    double jitterPercent = 0;
    double lossPercent = 0;
    std::uint64_t number = 0;  // its place on the command line
};

// What a packet's fate is drawn for, beside its link: its destination and its number in its
// flow. The flow's own key (ports, identifier) only separates the counts.
struct CFlow {
    uint32_t destination = 0;  // host order
    uint8_t protocol = 0;
    uint16_t port = 0;  // TCP and UDP: the destination port, which the fate depends on
    uint32_t key = 0;   // both ports, or an echo request's identifier
    auto operator<=>(const CFlow&) const = default;
};

constexpr uint8_t kIcmp = 1, kTcp = 6, kUdp = 17;

CFlow FlowOf(const uint8_t* packet, std::size_t size) {
    CFlow flow;
    std::memcpy(&flow.destination, packet + 16, 4);
    flow.destination = ntohl(flow.destination);
    flow.protocol = packet[9];
    const std::size_t header = (packet[0] & 0x0f) * 4u;
    const uint8_t* next = packet + header;
    if ((flow.protocol == kTcp || flow.protocol == kUdp) && size >= header + 4) {
        std::memcpy(&flow.key, next, 4);
        flow.port = static_cast<uint16_t>((next[2] << 8) | next[3]);
    } else if (flow.protocol == kIcmp && size >= header + 6 && next[0] == 8) {
        flow.key = (next[4] << 8) | next[5];
    }
    return flow;
}

// A number in [0, 1) that follows from its inputs alone (the steps of splitmix64).
double Draw(std::uint64_t seed, const CLink& link, const CFlow& flow, std::uint64_t n,
            unsigned which) {
    std::uint64_t x = seed;
    for (std::uint64_t part : {link.number, std::uint64_t{flow.destination},
                               std::uint64_t{flow.port}, n, std::uint64_t{which}}) {
        x += 0x9e3779b97f4a7c15ULL + part;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        x ^= x >> 31;
    }
    return static_cast<double>(x >> 11) / static_cast<double>(std::uint64_t{1} << 53);
}

struct CHeld {
    Clock::time_point due;
    uint64_t order;  // keeps packets of equal due time in arrival order
    std::vector<uint8_t> packet;
    bool operator>(const CHeld& other) const {
        return due != other.due ? due > other.due : order > other.order;
    }
};

bool ParseLink(const std::string& text, CLink& link) {
    char address[64] = {};
    int length = 32;
    double values[3] = {0, 0, 0};
    const int fields = std::sscanf(text.c_str(), "%63[0-9.]/%d:%lf:%lf:%lf", address, &length,
                                   &values[0], &values[1], &values[2]);
    in_addr parsed{};
    if (fields < 3 || length < 0 || length > 32 || inet_pton(AF_INET, address, &parsed) != 1 ||
        values[0] < 0 || values[1] < 0 || values[1] > 100 || values[2] < 0 || values[2] > 100) {
        return false;
    }
    link.prefixLength = length;
    link.mask = length == 0 ? 0 : ~uint32_t{0} << (32 - length);
    link.network = ntohl(parsed.s_addr) & link.mask;
    link.delayMs = values[0];
    link.jitterPercent = values[1];
    link.lossPercent = values[2];
    return true;
}

CLink* LinkFor(std::vector<CLink>& links, const uint8_t* packet, std::size_t size) {
    if (size < 20 || (packet[0] >> 4) != 4) return nullptr;
    uint32_t destination;
    std::memcpy(&destination, packet + 16, 4);
    destination = ntohl(destination);
    CLink* best = nullptr;
    for (CLink& link : links) {
        if ((destination & link.mask) == link.network &&
            (best == nullptr || link.prefixLength > best->prefixLength)) {
            best = &link;
        }
    }
    return best;
}

// Gives back the TTL the second forwarding step takes, with the header checksum to match.
void RestoreTtl(std::vector<uint8_t>& packet) {
    const std::size_t headerLength = (packet[0] & 0x0f) * 4u;
    if (headerLength < 20 || headerLength > packet.size() || packet[8] == 255) return;
    ++packet[8];
    packet[10] = packet[11] = 0;
    uint32_t sum = 0;
    for (std::size_t i = 0; i < headerLength; i += 2) sum += (packet[i] << 8) | packet[i + 1];
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    const uint16_t checksum = static_cast<uint16_t>(~sum);
    packet[10] = static_cast<uint8_t>(checksum >> 8);
    packet[11] = static_cast<uint8_t>(checksum & 0xff);
}

int OpenTun(const std::string& device) {
    const int fd = open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    ifreq request{};
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::strncpy(request.ifr_name, device.c_str(), IFNAMSIZ - 1);
    if (ioctl(fd, TUNSETIFF, &request) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Packets back from the line go by the main table; the router's own packets too; what is
// forwarded to a link's prefix goes into the line.
bool AddRoutes(const std::string& device, const std::vector<std::string>& prefixes) {
    const std::string table = "3100";
    bool ok = Run("ip link set " + device + " up") &&
              Run("sysctl -qw net.ipv4.conf.all.rp_filter=0 net.ipv4.conf." + device +
                  ".rp_filter=0 net.ipv4.conf." + device + ".accept_local=1") &&
              Run("ip route add default dev " + device + " table " + table) &&
              Run("ip rule add pref 3100 iif " + device + " lookup main") &&
              Run("ip rule add pref 3101 iif lo lookup main");
    for (const std::string& prefix : prefixes) {
        ok = ok && Run("ip rule add pref 3102 to " + prefix + " lookup " + table);
    }
    return ok;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tarnwick-delay-line [--seed N] DEVICE "
                 "PREFIX:DELAY_MS[:JITTER_PERCENT[:LOSS_PERCENT]]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::uint64_t seed = std::random_device{}();
    if (args.size() >= 2 && args[0] == "--seed") {
        seed = std::strtoull(args[1].c_str(), nullptr, 10);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return Usage();
    const std::string device = args[0];
    std::vector<CLink> links;
    std::vector<std::string> prefixes;
    for (std::size_t i = 1; i < args.size(); ++i) {
        CLink link;
        if (!ParseLink(args[i], link)) return Usage();
        links.push_back(link);
        prefixes.push_back(args[i].substr(0, args[i].find(':')));
    }
    for (std::size_t i = 0; i < links.size(); ++i) links[i].number = i;
    const int tun = OpenTun(device);
    if (tun < 0) {
        std::perror("tarnwick-delay-line: /dev/net/tun");
        return 1;
    }
    if (!AddRoutes(device, prefixes)) {
        std::fprintf(stderr, "tarnwick-delay-line: the routes could not be set\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::map<CFlow, std::uint64_t> counts;  // packets of each flow so far
    std::priority_queue<CHeld, std::vector<CHeld>, std::greater<>> held;
    uint64_t order = 0;
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        const Clock::time_point now = Clock::now();
        while (!held.empty() && held.top().due <= now) {
            std::vector<uint8_t> packet = held.top().packet;
            held.pop();
            RestoreTtl(packet);
            if (write(tun, packet.data(), packet.size()) < 0 && errno != EAGAIN) {
                std::perror("tarnwick-delay-line: write");
            }
        }
        timespec wait{1, 0};
        if (!held.empty()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::nanoseconds>(held.top().due - now);
            wait = {static_cast<time_t>(left.count() / 1000000000),
                    static_cast<long>(left.count() % 1000000000)};
        }
        pollfd readable{tun, POLLIN, 0};
        if (ppoll(&readable, 1, &wait, nullptr) <= 0) continue;
        for (;;) {
            const ssize_t size = read(tun, buffer.data(), buffer.size());
            if (size <= 0) break;
            CLink* link = LinkFor(links, buffer.data(), static_cast<std::size_t>(size));
            double delayMs = 0;
            if (link != nullptr) {
                const CFlow flow = FlowOf(buffer.data(), static_cast<std::size_t>(size));
                const std::uint64_t n = ++counts[flow];
                if (Draw(seed, *link, flow, n, 0) * 100.0 < link->lossPercent) {
                    in_addr to{htonl(flow.destination)};
                    std::printf("lost %s %llu\n", inet_ntoa(to),
                                static_cast<unsigned long long>(n));
                    std::fflush(stdout);
                    continue;
                }
                delayMs = link->delayMs;
                if (link->jitterPercent > 0) {
                    delayMs *= 1.0 + (2.0 * Draw(seed, *link, flow, n, 1) - 1.0) *
                                         link->jitterPercent / 100.0;
                }
            }
            const auto delay = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double, std::milli>(delayMs));
            held.push({Clock::now() + delay, order++,
                       std::vector<uint8_t>(buffer.begin(), buffer.begin() + size)});
        }
    }
}
