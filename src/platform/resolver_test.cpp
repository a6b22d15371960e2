/*
 * Exercises asynchronous host, service and protocol look-ups against the tables of the machine the
 * tests run on. A typical test builds an event loop, then a recorder window on it, starts a
 * request with an entry to fill, and runs the loop until the window has recorded the completion.
 * The completion carries the request's handle in wParam and the error in lParam, while the answer
 * itself lands in the caller's entry, which therefore has to outlive the running of the loop.
 * Expected values are parsed from files under /etc, and many tests skip themselves when the line
 * they need is absent. Requests that fail, are refused or are dropped are checked through entries
 * filled with a marker beforehand.
 */
#include "platform/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <strings.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "platform/event_loop.h"
#include "platform/hosts_lookup.h"
#include "platform/socket_errors.h"
#include "platform/test_recorder.h"

namespace platform {
namespace {

// Each kind of look-up reports under its own message number, so a recorded message shows which
// kind of request it completes.
constexpr UINT kHostMessage = WM_APP + 2;
constexpr UINT kAddrMessage = WM_APP + 3;
constexpr UINT kServMessage = WM_APP + 4;
constexpr UINT kProtoMessage = WM_APP + 5;
// Placed in an entry's name before a request that must not write to it. An empty name would not
// do, because an entry that had been cleared would look the same as one left alone.
const std::string kUntouched = "untouched";

using Fields = std::vector<std::string>;

// The whitespace-separated fields of each line of a system table, comments cut off.
std::vector<Fields> ReadTable(const char* path) {
    // A file that cannot be opened makes the first getline fail, so the result is an empty table
    // and callers see it as a table without the line they want.
    std::vector<Fields> table;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Without a '#', find returns npos and substr keeps the whole line. With "smtp 25/tcp #
        // mail" only "smtp 25/tcp " is split, giving two fields.
        std::istringstream words(line.substr(0, line.find('#')));
        Fields fields;
        for (std::string word; words >> word;) fields.push_back(word);
        // Blank and comment-only lines are dropped, so a row has at least one field. Callers rely
        // on this when they read fields[0] without a size check.
        if (!fields.empty()) table.push_back(fields);
    }
    return table;
}

// A hosts line with an IPv4 address. The names keep the file's order and there is at least one:
// names[0] is compared with the resolved name, the rest with the aliases.
struct HostsLine {
    std::uint32_t address;  // network byte order
    Fields names;
};

std::vector<HostsLine> IPv4HostsLines() {
    std::vector<HostsLine> lines;
    for (Fields& fields : ReadTable("/etc/hosts")) {
        in_addr address{};
        // inet_pton returns 0 for text that is not dotted IPv4, so a "::1" line is passed over
        // here. The size check comes first and guarantees that the line carries a name besides its
        // address.
        if (fields.size() < 2 || inet_pton(AF_INET, fields[0].c_str(), &address) != 1) continue;
        lines.push_back({address.s_addr, Fields(fields.begin() + 1, fields.end())});
    }
    return lines;
}

// Host names are equal whatever their letter case, so "LocalHost" matches "localhost".
bool HasName(const Fields& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& candidate) {
        return strcasecmp(candidate.c_str(), name.c_str()) == 0;
    });
}

// Returns a copy of the line, because the vector being searched is a temporary that ends with the
// loop. File order decides when a name stands on several lines.
std::optional<HostsLine> FirstLineNaming(const std::string& name) {
    for (HostsLine& line : IPv4HostsLines()) {
        if (HasName(line.names, name)) return line;
    }
    return std::nullopt;
}

// Only then may a test look up a name that is not in /etc/hosts: nothing but
// the hosts file is asked (a missing file or line means the built-in default,
// which asks the name servers).
bool HostsFromFilesOnly() {
    for (const Fields& fields : ReadTable("/etc/nsswitch.conf")) {
        if (fields[0] != "hosts:") continue;
        // The first "hosts:" line settles the answer. "hosts: files" gives true and "hosts: files
        // dns" gives false. The size check is needed because all_of is true for an empty range,
        // which would let a bare "hosts:" through.
        return fields.size() > 1 && std::all_of(fields.begin() + 1, fields.end(),
                                                [](const std::string& f) { return f == "files"; });
    }
    return false;
}

// The first /etc/services line for the port ("" any protocol): name, "port/protocol", aliases.
std::optional<Fields> ServicesLine(int port, const std::string& protocol) {
    for (Fields& fields : ReadTable("/etc/services")) {
        if (fields.size() < 2) continue;
        // The slash marks the end of the number: for port 22 the prefix "22/" matches "22/tcp" but
        // not "220/tcp".
        std::string portText = std::to_string(port) + "/";
        // rfind with position 0 can match only at the start of the field, which makes it a prefix
        // test.
        if (fields[1].rfind(portText, 0) != 0) continue;
        if (protocol.empty() || fields[1] == portText + protocol) return fields;
    }
    return std::nullopt;
}

// The number is compared as text with the second field, so a negative number simply finds no line.
bool ProtocolListed(int number) {
    for (const Fields& fields : ReadTable("/etc/protocols")) {
        if (fields.size() >= 2 && fields[1] == std::to_string(number)) return true;
    }
    return false;
}

// In network byte order, like the s_addr values in HostsLine and the addresses in a host entry, so
// they compare directly.
std::uint32_t Loopback() {
    return htonl(INADDR_LOOPBACK);
}

bool Contains(const std::vector<std::uint32_t>& addresses, std::uint32_t address) {
    return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

// Waits until the loop has work without running it: the completion of a
// look-up has been posted by a worker.
bool WaitUntilPosted(CEventLoop& loop) {
    // Gives up after three seconds. Both a timeout (0) and a poll error (-1) yield false. With
    // several requests in flight, true means only that the loop has something to do, not that all
    // of them have finished.
    pollfd ready{loop.Fd(), POLLIN, 0};
    return poll(&ready, 1, 3000) == 1;
}

// Returns the first message with this handle, or null if there is none. The pointer refers into
// the recorder's own list, so use it before the loop runs again and records more.
const CReceived* Find(const CTestRecorder& window, HANDLE handle) {
    for (const CReceived& received : window.received) {
        if (received.wParam == handle) return &received;
    }
    return nullptr;
}

// The lists beside the marker start empty, so a test can also notice an address that was added
// without the name being changed.
CHostEntry UntouchedHost() {
    return CHostEntry{kUntouched, {}, {}, {}};
}
CServEntry UntouchedServ() {
    return CServEntry{kUntouched, {}, 0, ""};
}
CProtoEntry UntouchedProto() {
    return CProtoEntry{kUntouched, {}, 0};
}

TEST(Resolver, NamesFromTheHostsFileResolve) {
    std::vector<std::string> names = {"localhost"};
    for (const HostsLine& line : IPv4HostsLines()) {
        // Besides localhost, one more name is tried: the first in the file that differs from it.
        // If there is none, the test runs with localhost alone.
        auto other = std::find_if(line.names.begin(), line.names.end(),
                                  [](const std::string& n) { return n != "localhost"; });
        if (other != line.names.end()) {
            names.push_back(*other);
            break;
        }
    }
    CEventLoop loop;
    CTestRecorder window(loop);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::optional<HostsLine> line = FirstLineNaming(name);
        if (!line) {
            // A non-fatal failure, so that the remaining names are still looked up.
            ADD_FAILURE() << "not in /etc/hosts any more";
            continue;
        }
        CHostEntry entry;
        HANDLE handle =
            loop.Resolver().AsyncGetHostByName(window.Handle(), kHostMessage, name, &entry);
        ASSERT_NE(handle, 0u);
        // Waits for this handle and not for a message count, because the window still holds the
        // completions of earlier rounds.
        ASSERT_TRUE(RunUntil(loop, [&] { return Find(window, handle) != nullptr; }));
        const CReceived& done = *Find(window, handle);
        EXPECT_EQ(done.message, kHostMessage);
        EXPECT_EQ(SelectError(done.lParam), 0);
        EXPECT_EQ(SelectEvent(done.lParam), 0);
        EXPECT_EQ(strcasecmp(entry.name.c_str(), line->names[0].c_str()), 0) << entry.name;
        for (std::size_t i = 1; i < line->names.size(); ++i) {
            EXPECT_TRUE(HasName(entry.aliases, line->names[i])) << line->names[i];
        }
        // Only membership is required, since a name may stand on several lines and so have further
        // addresses.
        EXPECT_TRUE(Contains(entry.addresses, line->address));
        if (name == "localhost") {
            EXPECT_TRUE(Contains(entry.addresses, Loopback()));
        }
    }
}

TEST(Resolver, LoopbackAddressResolvesToItsHostsName) {
    Fields loopbackNames;
    for (const HostsLine& line : IPv4HostsLines()) {
        if (line.address == Loopback()) {
            loopbackNames.insert(loopbackNames.end(), line.names.begin(), line.names.end());
        }
    }
    if (loopbackNames.empty()) GTEST_SKIP() << "127.0.0.1 is not in /etc/hosts";
    CEventLoop loop;
    CTestRecorder window(loop);
    CHostEntry entry;
    HANDLE handle =
        loop.Resolver().AsyncGetHostByAddr(window.Handle(), kAddrMessage, Loopback(), &entry);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, kAddrMessage);
    EXPECT_EQ(window.received[0].wParam, handle);
    EXPECT_EQ(SelectError(window.received[0].lParam), 0);
    EXPECT_TRUE(HasName(loopbackNames, entry.name)) << entry.name;
    EXPECT_TRUE(Contains(entry.addresses, Loopback()));
}

// An address the hosts file names is answered from it without a worker, as the system's own
// look-up answers it, and told from the loop, not within the call.
TEST(Resolver, AnAddressTheHostsFileNamesIsTheSystemsAnswerToldLater) {
    CHostEntry expected;
    // This call only decides whether the test applies. The values compared below come from
    // gethostbyaddr_r.
    if (!SystemHostsFileEntry(CSocketAddress::FromIPv4(Loopback()), expected)) {
        GTEST_SKIP() << "the hosts file is not asked first, or has no 127.0.0.1";
    }
    const std::uint32_t address = Loopback();
    hostent host{}, *found = nullptr;
    char buffer[4096];
    int error = 0;
    // A return of 0 does not prove that an entry was found, which is why found is checked
    // separately. The strings and lists reached through found lie in buffer, so buffer must stay
    // alive until the last comparison.
    ASSERT_EQ(gethostbyaddr_r(&address, sizeof address, AF_INET, &host, buffer, sizeof buffer,
                              &found, &error),
              0);
    ASSERT_NE(found, nullptr);
    CEventLoop loop;
    CTestRecorder window(loop);
    CHostEntry entry;
    const HANDLE handle =
        loop.Resolver().AsyncGetHostByAddr(window.Handle(), kAddrMessage, address, &entry);
    ASSERT_NE(handle, 0u);
    // The loop has not run since the request, so neither the message nor the answer may be visible
    // yet. A caller can thus store the returned handle before it has to handle the completion.
    EXPECT_TRUE(window.received.empty());
    EXPECT_TRUE(entry.name.empty());
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    EXPECT_EQ(window.received[0].wParam, handle);
    EXPECT_EQ(SelectError(window.received[0].lParam), 0);
    EXPECT_EQ(entry.name, found->h_name);
    Fields aliases;
    // The alias list ends with a null pointer. The comparison after it covers the order of the
    // aliases as well as their text.
    for (char** alias = found->h_aliases; *alias; ++alias) aliases.emplace_back(*alias);
    EXPECT_EQ(entry.aliases, aliases);
    EXPECT_EQ(entry.addresses, std::vector<std::uint32_t>{address});
}

TEST(Resolver, UnknownHostIsNotFound) {
    if (!HostsFromFilesOnly()) {
        GTEST_SKIP() << "host names here may go to the name servers, which are no test target";
    }
    CEventLoop loop;
    CTestRecorder window(loop);
    CHostEntry entry = UntouchedHost();
    // The .invalid top-level domain is reserved, so no real host is registered under this name.
    HANDLE handle = loop.Resolver().AsyncGetHostByName(window.Handle(), kHostMessage,
                                                       "no-such-host.invalid", &entry);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    EXPECT_EQ(SelectError(window.received[0].lParam), WSAHOST_NOT_FOUND);
    EXPECT_EQ(entry.name, kUntouched);
}

// One address text or name looked up under one family preference. The error field is used only as
// zero or non-zero: 1 means that some error is expected, whichever it is, and first is then not
// read.
struct AddrInfoCase {
    const char* name;
    EAddressFamily family;
    int error;
    const char* first;  // Text() of the first address found
};

class ResolverAddrInfo : public ::testing::TestWithParam<AddrInfoCase> {};

// Address texts and the hosts file's localhost: nothing here goes to a name server.
TEST_P(ResolverAddrInfo, FindsTheFamiliesThePreferenceAllows) {
    const AddrInfoCase& c = GetParam();
    if (std::string(c.name) == "localhost" && !FirstLineNaming("localhost")) {
        GTEST_SKIP() << "localhost is not in /etc/hosts";
    }
    CEventLoop loop;
    CTestRecorder window(loop);
    // The preference is state of the resolver and not an argument of the request, so it is set
    // before the request starts.
    loop.Resolver().SetAddressFamily(c.family);
    CHostEntry entry = UntouchedHost();
    ASSERT_NE(loop.Resolver().AsyncGetAddrInfo(window.Handle(), kHostMessage, c.name, &entry), 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    const int error = SelectError(window.received[0].lParam);
    if (c.error != 0) {
        EXPECT_NE(error, 0) << c.name;
        EXPECT_EQ(entry.name, kUntouched);
        return;
    }
    ASSERT_EQ(error, 0) << c.name;
    ASSERT_FALSE(entry.all.empty());
    EXPECT_EQ(entry.all.front().Text(), c.first);
    EXPECT_FALSE(entry.name.empty());
    for (const CSocketAddress& address : entry.all) {
        // Under kAny the wanted family is the address's own, so the check below passes for either.
        // Under the other two preferences a single address of the wrong family fails the test.
        const int wanted = c.family == EAddressFamily::kIPv4   ? AF_INET
                           : c.family == EAddressFamily::kIPv6 ? AF_INET6
                                                               : address.Family();
        EXPECT_EQ(address.Family(), wanted);
        // An IPv4 result must appear both in all and in the IPv4-only list addresses. IPv6 results
        // have no place in the latter and are exempt.
        EXPECT_TRUE(address.IsIPv6() || Contains(entry.addresses, address.IPv4()));
    }
}

// Each literal is asked for under kAny and under the opposite family, where it must fail.
// localhost is limited to IPv4, because under kAny it may also resolve to ::1 and the first
// address would depend on the machine.
INSTANTIATE_TEST_SUITE_P(
    Families, ResolverAddrInfo,
    ::testing::Values(AddrInfoCase{"127.0.0.1", EAddressFamily::kAny, 0, "127.0.0.1"},
                      AddrInfoCase{"::1", EAddressFamily::kAny, 0, "::1"},
                      AddrInfoCase{"::1", EAddressFamily::kIPv6, 0, "::1"},
                      AddrInfoCase{"::1", EAddressFamily::kIPv4, 1, ""},
                      AddrInfoCase{"127.0.0.1", EAddressFamily::kIPv6, 1, ""},
                      AddrInfoCase{"localhost", EAddressFamily::kIPv4, 0, "127.0.0.1"}));

TEST(Resolver, IPv6LoopbackResolvesBackWhenTheHostsFileNamesIt) {
    bool named = false;
    // Reads the raw table, because IPv4HostsLines leaves out lines with IPv6 addresses.
    for (const Fields& fields : ReadTable("/etc/hosts")) named = named || fields[0] == "::1";
    if (!named) GTEST_SKIP() << "::1 is not in /etc/hosts";
    CEventLoop loop;
    CTestRecorder window(loop);
    CHostEntry entry;
    ASSERT_NE(loop.Resolver().AsyncGetHostByAddr(window.Handle(), kAddrMessage,
                                                 *CSocketAddress::FromText("::1"), &entry),
              0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    EXPECT_EQ(SelectError(window.received[0].lParam), 0);
    EXPECT_FALSE(entry.name.empty());
    ASSERT_FALSE(entry.all.empty());
    EXPECT_EQ(entry.all.front().Text(), "::1");
}

// A port to look up with its protocol, where an empty protocol accepts whichever protocol the
// table lists first for that port.
struct ServiceCase {
    int port;
    const char* protocol;
};

class ResolverService : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(ResolverService, PortResolvesToTheServicesLine) {
    const ServiceCase& param = GetParam();
    std::optional<Fields> line = ServicesLine(param.port, param.protocol);
    if (!line) GTEST_SKIP() << "/etc/services has no such line";
    CEventLoop loop;
    CTestRecorder window(loop);
    CServEntry entry;
    HANDLE handle = loop.Resolver().AsyncGetServByPort(window.Handle(), kServMessage, param.port,
                                                       param.protocol, &entry);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    EXPECT_EQ(window.received[0].message, kServMessage);
    EXPECT_EQ(SelectError(window.received[0].lParam), 0);
    // The entry is checked field by field against the table. For "smtp 25/tcp mail" the name is
    // "smtp", port and protocol joined again give "25/tcp", and the aliases are just "mail". With
    // an empty protocol this also shows that the answer fills in the protocol of the line found.
    EXPECT_EQ(entry.name, (*line)[0]);
    EXPECT_EQ(entry.port, param.port);
    EXPECT_EQ(std::to_string(entry.port) + "/" + entry.protocol, (*line)[1]);
    EXPECT_EQ(entry.aliases, Fields(line->begin() + 2, line->end()));
}

INSTANTIATE_TEST_SUITE_P(Ports, ResolverService,
                         ::testing::Values(ServiceCase{22, "tcp"}, ServiceCase{25, "tcp"},
                                           ServiceCase{25, ""}),
                         [](const auto& info) {
                             // Test names may not have empty parts that hide the case, so an empty
                             // protocol is spelled out: the three cases become 22_tcp, 25_tcp and
                             // 25_any.
                             const char* protocol = info.param.protocol;
                             return std::to_string(info.param.port) + "_" +
                                    (*protocol != '\0' ? protocol : "any");
                         });

TEST(Resolver, ProtocolNumberResolves) {
    if (!ProtocolListed(6)) GTEST_SKIP() << "/etc/protocols has no protocol 6";
    CEventLoop loop;
    CTestRecorder window(loop);
    CProtoEntry entry;
    HANDLE handle =
        loop.Resolver().AsyncGetProtoByNumber(window.Handle(), kProtoMessage, 6, &entry);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    EXPECT_EQ(SelectError(window.received[0].lParam), 0);
    EXPECT_EQ(entry.name, "tcp");
    EXPECT_EQ(entry.number, 6);
}

TEST(Resolver, UnknownServiceOrProtocolIsNoData) {
    // Searches upward for a port without a tcp line, so the expected failure does not depend on
    // what this machine's table contains. The protocol number below is found the same way.
    int unusedPort = 1;
    while (ServicesLine(unusedPort, "tcp")) ++unusedPort;
    int unusedProtocol = 0;
    while (ProtocolListed(unusedProtocol)) ++unusedProtocol;
    // The last two lie outside the port range of 0 to 65535. Cut to 16 bits, 70000 would become
    // 4464 and could match a different service, so the whole number has to be respected.
    const ServiceCase services[] = {{unusedPort, "tcp"}, {70000, "tcp"}, {-1, ""}};
    const int protocols[] = {unusedProtocol, -1};

    CEventLoop loop;
    CTestRecorder window(loop);
    CResolver& resolver = loop.Resolver();
    // Sized in full before the first request, because the resolver is given pointers to the
    // elements and a growing vector would move them.
    std::vector<CServEntry> servEntries(std::size(services), UntouchedServ());
    std::vector<CProtoEntry> protoEntries(std::size(protocols), UntouchedProto());
    std::vector<HANDLE> handles;
    for (std::size_t i = 0; i < std::size(services); ++i) {
        handles.push_back(resolver.AsyncGetServByPort(window.Handle(), kServMessage,
                                                      services[i].port, services[i].protocol,
                                                      &servEntries[i]));
    }
    for (std::size_t i = 0; i < std::size(protocols); ++i) {
        handles.push_back(resolver.AsyncGetProtoByNumber(window.Handle(), kProtoMessage,
                                                         protocols[i], &protoEntries[i]));
    }
    // The order of the completions is not assumed, so the test waits for the full count and then
    // finds each one by its handle.
    ASSERT_TRUE(RunUntil(loop, [&] { return window.received.size() == handles.size(); }));
    for (HANDLE handle : handles) {
        ASSERT_NE(Find(window, handle), nullptr) << handle;
        EXPECT_EQ(SelectError(Find(window, handle)->lParam), WSANO_DATA) << handle;
    }
    for (const CServEntry& entry : servEntries) EXPECT_EQ(entry.name, kUntouched);
    for (const CProtoEntry& entry : protoEntries) EXPECT_EQ(entry.name, kUntouched);
}

TEST(Resolver, BadRequestsAreRefusedAtOnce) {
    CEventLoop loop;
    CTestRecorder window(loop);
    HWND goneWindow;
    {
        // The recorder ends with this block, leaving goneWindow as a handle whose window no longer
        // exists.
        CTestRecorder gone(loop);
        goneWindow = gone.Handle();
    }
    CResolver& resolver = loop.Resolver();
    CHostEntry host = UntouchedHost();
    CServEntry serv = UntouchedServ();
    const HWND live = window.Handle();
    // One request that must be turned down within the call itself: start returns handle 0 and the
    // reason is left in the last error. The functions capture by reference, so the entries and
    // handles above must outlive the array.
    struct Case {
        const char* what;
        std::function<HANDLE()> start;
        int error;
    } cases[] = {
        {"null host result",
         [&] { return resolver.AsyncGetHostByName(live, kHostMessage, "localhost", nullptr); },
         WSAEFAULT},
        {"null address result",
         [&] { return resolver.AsyncGetHostByAddr(live, kAddrMessage, Loopback(), nullptr); },
         WSAEFAULT},
        {"null service result",
         [&] { return resolver.AsyncGetServByPort(live, kServMessage, 22, "tcp", nullptr); },
         WSAEFAULT},
        {"null protocol result",
         [&] { return resolver.AsyncGetProtoByNumber(live, kProtoMessage, 6, nullptr); },
         WSAEFAULT},
        {"no window",
         [&] { return resolver.AsyncGetHostByName(0, kHostMessage, "localhost", &host); },
         WSAEINVAL},
        {"destroyed window",
         [&] { return resolver.AsyncGetHostByAddr(goneWindow, kAddrMessage, Loopback(), &host); },
         WSAEINVAL},
        {"NUL in the name",
         [&] {
             // The explicit length keeps the embedded NUL: 5 + 1 + 4 = 10 characters. Built from
             // the bare literal, the string would stop at "local" and the case would test nothing.
             // The protocol case below does the same with 3 + 1 = 4.
             return resolver.AsyncGetHostByName(live, kHostMessage, std::string("local\0host", 10),
                                                &host);
         },
         WSAEINVAL},
        {"NUL in the protocol",
         [&] {
             return resolver.AsyncGetServByPort(live, kServMessage, 22, std::string("tcp\0", 4),
                                                &serv);
         },
         WSAEINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each time, so that a code left by the previous case cannot satisfy the check.
        WSASetLastError(0);
        EXPECT_EQ(c.start(), 0u);
        EXPECT_EQ(WSAGetLastError(), c.error);
    }
    // Zero is what a refused request returns, and 12345 was not handed out here, as no request in
    // this test succeeds. Neither may be accepted for cancelling.
    for (HANDLE handle : {HANDLE{0}, HANDLE{12345}}) {
        WSASetLastError(0);
        EXPECT_EQ(resolver.CancelAsyncRequest(handle), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    }
    // That nothing arrives cannot be awaited as a condition, so the loop is run for a while to
    // give a stray completion the chance to show up.
    RunFor(loop, std::chrono::milliseconds(100));
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(host.name, kUntouched);
    EXPECT_EQ(serv.name, kUntouched);
}

// When the request is cancelled: before a worker may have taken it, or once its
// completion is already waiting in the loop.
enum class CancelTime { RightAfterStart, AfterCompletionPosted };

// Supplies the readable case names for both suites that take a CancelTime.
std::string CancelTimeName(const ::testing::TestParamInfo<CancelTime>& info) {
    return info.param == CancelTime::RightAfterStart ? "RightAfterStart" : "AfterCompletionPosted";
}

class ResolverCancel : public ::testing::TestWithParam<CancelTime> {};

TEST_P(ResolverCancel, CancelledRequestIsNeverDelivered) {
    CEventLoop loop;
    CTestRecorder window(loop);
    CResolver& resolver = loop.Resolver();
    CHostEntry cancelled = UntouchedHost();
    HANDLE handle =
        resolver.AsyncGetHostByName(window.Handle(), kHostMessage, "localhost", &cancelled);
    ASSERT_NE(handle, 0u);
    // The wait does not run the loop, so the completion is still undelivered when it is cancelled.
    // This covers the moment when the worker has finished but the window has not been told.
    if (GetParam() == CancelTime::AfterCompletionPosted) {
        ASSERT_TRUE(WaitUntilPosted(loop));
    }
    EXPECT_EQ(resolver.CancelAsyncRequest(handle), 0);
    // A successful cancel uses the handle up, so a second attempt is an error.
    EXPECT_EQ(resolver.CancelAsyncRequest(handle), SOCKET_ERROR);

    // A later request of the same window still arrives, and alone.
    CHostEntry later;
    HANDLE laterHandle =
        resolver.AsyncGetHostByAddr(window.Handle(), kAddrMessage, Loopback(), &later);
    ASSERT_NE(laterHandle, 0u);
    // A fresh handle keeps a completion of the cancelled request from being mistaken for that of
    // the new one.
    EXPECT_NE(laterHandle, handle);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    RunFor(loop, std::chrono::milliseconds(100));
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].wParam, laterHandle);
    EXPECT_EQ(cancelled.name, kUntouched);
    EXPECT_TRUE(cancelled.addresses.empty());
}

INSTANTIATE_TEST_SUITE_P(Times, ResolverCancel,
                         ::testing::Values(CancelTime::RightAfterStart,
                                           CancelTime::AfterCompletionPosted),
                         CancelTimeName);

TEST(Resolver, CancelWindowDropsOnlyThatWindowsRequests) {
    CEventLoop loop;
    CTestRecorder dropped(loop);
    CTestRecorder kept(loop);
    CResolver& resolver = loop.Resolver();
    std::vector<CHostEntry> droppedEntries(3, UntouchedHost());
    std::vector<CHostEntry> keptEntries(3, UntouchedHost());
    std::vector<HANDLE> droppedHandles;
    // Requests of both windows are interleaved, so dropping one window's requests has to pick them
    // out from among the other's.
    for (int i = 0; i < 3; ++i) {
        droppedHandles.push_back(resolver.AsyncGetHostByName(dropped.Handle(), kHostMessage,
                                                             "localhost", &droppedEntries[i]));
        resolver.AsyncGetHostByAddr(kept.Handle(), kAddrMessage, Loopback(), &keptEntries[i]);
    }
    resolver.CancelWindow(dropped.Handle());
    ASSERT_TRUE(RunUntil(loop, [&] { return kept.received.size() == 3; }));
    RunFor(loop, std::chrono::milliseconds(100));
    EXPECT_TRUE(dropped.received.empty());
    EXPECT_EQ(kept.received.size(), 3u);
    for (const CHostEntry& entry : droppedEntries) EXPECT_EQ(entry.name, kUntouched);
    for (const CHostEntry& entry : keptEntries) EXPECT_NE(entry.name, kUntouched);
    // The handles went with the window's requests and can no longer be cancelled one by one.
    for (HANDLE handle : droppedHandles) {
        EXPECT_EQ(resolver.CancelAsyncRequest(handle), SOCKET_ERROR);
    }
}

// The loop's own resolver hears of the window's end; a resolver of its own does
// not and must find out when the completion comes.
class ResolverGoneWindow : public ::testing::TestWithParam<bool> {};

TEST_P(ResolverGoneWindow, RequestOfADestroyedWindowIsDropped) {
    const bool loopsOwn = GetParam();
    CEventLoop loop;
    // Declared after the loop it is built on, so it is destroyed before the loop.
    std::unique_ptr<CResolver> own;
    if (!loopsOwn) own = std::make_unique<CResolver>(loop, 1);  // one worker: in order
    CResolver& resolver = loopsOwn ? loop.Resolver() : *own;
    CTestRecorder witness(loop);
    CHostEntry entry = UntouchedHost();
    {
        // The window ends with this block while its request may still be in progress. The entry
        // lies outside the block, so a wrong write would land in live memory and be seen by the
        // check at the end.
        CTestRecorder gone(loop);
        ASSERT_NE(resolver.AsyncGetHostByName(gone.Handle(), kHostMessage, "localhost", &entry),
                  0u);
    }
    CHostEntry witnessEntry;
    // The witness request is started second. Its arrival shows that the resolver still works after
    // the window has gone and, with a single worker, that the earlier look-up has had its turn.
    ASSERT_NE(
        resolver.AsyncGetHostByAddr(witness.Handle(), kAddrMessage, Loopback(), &witnessEntry), 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !witness.received.empty(); }));
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_EQ(entry.name, kUntouched);
    EXPECT_EQ(witness.received.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Resolvers, ResolverGoneWindow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LoopsOwn" : "Separate"; });

TEST(Resolver, ManyRequestsAtOnceAllCompleteWithDistinctHandles) {
    constexpr int kCount = 60;
    CEventLoop loop;
    CTestRecorder window(loop);
    CResolver& resolver = loop.Resolver();
    // Both vectors have a slot for every i, though a request uses only the one for its kind. Index
    // i then links handle, message and entry throughout the test.
    std::vector<CHostEntry> hosts(kCount);
    std::vector<CProtoEntry> protos(kCount);
    std::vector<HANDLE> handles;
    std::vector<UINT> messages;
    for (int i = 0; i < kCount; ++i) {
        // The kinds take turns, 20 of each among the 60 requests, so different look-ups are in
        // flight together.
        switch (i % 3) {
            case 0:
                handles.push_back(resolver.AsyncGetHostByName(window.Handle(), kHostMessage,
                                                              "localhost", &hosts[i]));
                messages.push_back(kHostMessage);
                break;
            case 1:
                handles.push_back(resolver.AsyncGetHostByAddr(window.Handle(), kAddrMessage,
                                                              Loopback(), &hosts[i]));
                messages.push_back(kAddrMessage);
                break;
            default:
                handles.push_back(
                    resolver.AsyncGetProtoByNumber(window.Handle(), kProtoMessage, 6, &protos[i]));
                messages.push_back(kProtoMessage);
        }
    }
    std::set<HANDLE> distinct(handles.begin(), handles.end());
    // A set drops duplicates, so equal sizes mean that no handle was given out twice. The next
    // check rules out 0, the value of a refused request.
    EXPECT_EQ(distinct.size(), handles.size());
    EXPECT_EQ(distinct.count(0), 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return window.received.size() >= handles.size(); }));
    RunFor(loop, std::chrono::milliseconds(50));
    // Checked after some extra running time, so a surplus completion is caught too. Equal counts
    // together with equal sets mean that each handle was delivered exactly once.
    ASSERT_EQ(window.received.size(), handles.size());
    std::set<HANDLE> delivered;
    for (const CReceived& received : window.received) delivered.insert(received.wParam);
    EXPECT_EQ(delivered, distinct);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const CReceived* done = Find(window, handles[i]);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->message, messages[i]);
        EXPECT_EQ(SelectError(done->lParam), 0);
        if (messages[i] == kProtoMessage) {
            EXPECT_EQ(protos[i].number, 6);
        } else {
            EXPECT_TRUE(Contains(hosts[i].addresses, Loopback()));
        }
    }
}

TEST(Resolver, CompletionHandlerMayStartAndCancelRequests) {
    CEventLoop loop;
    CTestRecorder window(loop);
    CResolver& resolver = loop.Resolver();
    CHostEntry first;
    CHostEntry second;
    HANDLE firstHandle = 0;
    HANDLE secondHandle = 0;
    int cancelResult = 0;
    // Runs during the delivery of a message. It captures firstHandle by reference because the
    // request is started only later; the value is in place before the loop first runs.
    window.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        // The completion of the second request is ignored here, otherwise each delivery could
        // start yet another look-up.
        if (message != kHostMessage || wParam != firstHandle) return;
        cancelResult = resolver.CancelAsyncRequest(firstHandle);  // already delivered
        // Uses the first answer while its message is being handled, which requires the entry to be
        // filled before the window is told. at() throws if the address list is empty.
        secondHandle = resolver.AsyncGetHostByAddr(window.Handle(), kAddrMessage,
                                                   first.addresses.at(0), &second);
    };
    firstHandle = resolver.AsyncGetHostByName(window.Handle(), kHostMessage, "localhost", &first);
    ASSERT_NE(firstHandle, 0u);
    ASSERT_TRUE(RunUntil(loop, [&] { return window.received.size() == 2; }));
    EXPECT_EQ(cancelResult, SOCKET_ERROR);
    EXPECT_NE(secondHandle, 0u);
    EXPECT_EQ(window.received[1].wParam, secondHandle);
    EXPECT_FALSE(second.name.empty());
}

// Destroyed before any worker may be done, or with completions already waiting
// in the loop: nothing is delivered and no buffer is written either way.
class ResolverDestroy : public ::testing::TestWithParam<CancelTime> {};

TEST_P(ResolverDestroy, DestructionWithRequestsInFlightDeliversNothing) {
    constexpr int kCount = 24;
    CEventLoop loop;
    CTestRecorder window(loop);
    // Declared before the resolver so that the entries outlive it. The marker in each one then
    // shows whether a worker or a late completion wrote to it.
    std::vector<CHostEntry> entries(kCount, UntouchedHost());
    // Two workers for 24 requests make it likely that some look-ups are still queued when the
    // resolver goes.
    auto resolver = std::make_unique<CResolver>(loop, 2);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_NE(
            resolver->AsyncGetHostByName(window.Handle(), kHostMessage, "localhost", &entries[i]),
            0u);
    }
    if (GetParam() == CancelTime::AfterCompletionPosted) {
        ASSERT_TRUE(WaitUntilPosted(loop));
    }
    // Only the resolver ends here, while the loop and the window live on. Running the loop
    // afterwards shows that completions already posted to it neither reach the window nor fill an
    // entry.
    resolver.reset();
    RunFor(loop, std::chrono::milliseconds(100));
    EXPECT_TRUE(window.received.empty());
    for (const CHostEntry& entry : entries) EXPECT_EQ(entry.name, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(Times, ResolverDestroy,
                         ::testing::Values(CancelTime::RightAfterStart,
                                           CancelTime::AfterCompletionPosted),
                         CancelTimeName);

}  // namespace
}  // namespace platform
