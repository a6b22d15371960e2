// The engine against small scripted name servers on loopback (the faults a real server will not
// produce: split chunks, silence, strangers' datagrams, early closes) and the platform resolver
// with names of /etc/hosts only.
#include "dns/ns_lookup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "dns/dns_test_message.h"
#include "foundation/failure_codes.h"
#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "foundation/socket_error_text.h"
#include "foundation/test_message_box.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/socket_address.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A socket on a free port of the loopback of the family (127.0.0.1 or ::1).
int BoundSocket(int type, int family = AF_INET) {
    int fd = socket(family, type, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Port 0 lets the kernel choose a free port, which PortOf reads back, so the tests need no
    // fixed port numbers.
    const CSocketAddress address = family == AF_INET6
                                       ? *CSocketAddress::FromText("::1")
                                       : CSocketAddress::FromIPv4(htonl(INADDR_LOOPBACK), 0);
    if (bind(fd, address.Get(), address.Length()) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The storage type has room for an address of either family. The socket must be bound already, or
// there is no port to read.
std::uint16_t PortOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return CSocketAddress::FromSockaddr(reinterpret_cast<const sockaddr*>(&address), length).Port();
}

// The name a query asks for, read back from its bytes.
std::string QuestionName(const Bytes& query) {
    std::string name;
    // The name starts after the 12 bytes of the header, as labels of a length byte and their text,
    // up to a zero. For 4 "host" 1 "x" 0 the index goes 12, 17, 19 and stops, giving "host.x".
    // Compression pointers are not followed, so this is for plain queries.
    for (std::size_t at = 12; at < query.size() && query[at] != 0; at += query[at] + 1u) {
        if (!name.empty()) name += '.';
        name.append(reinterpret_cast<const char*>(&query[at + 1]), query[at]);
    }
    return name;
}

// A reply to a query: its ID and question copied, the records given after it.
Bytes ReplyTo(const Bytes& query, std::uint16_t an, const Bytes& records, std::uint8_t rcode = 0) {
    CTestMessage m;
    m.Header(static_cast<std::uint16_t>(query[0] << 8 | query[1]), 0x85, rcode, 1, an, 0, 0);
    // Everything after the query's header is copied, type and class included, so the question
    // stays at offset 12, where the records' name pointers lead. The caller's count must agree
    // with the records it passes.
    m.Raw(Bytes(query.begin() + 12, query.end())).Raw(records);
    return m.bytes;
}

// Runs a server on its own thread until the object goes.
class CServerThread {
public:
    ~CServerThread() { Stop(); }
    // The body gets the stop flag by reference and has to look at it regularly, because Stop waits
    // for the body to return.
    void Start(std::function<void(const std::atomic<bool>&)> body) {
        m_thread = std::thread([this, body] { body(m_stop); });
    }
    // The flag is set before the join, or the join could wait for ever. A second call, such as the
    // destructor's after an explicit Stop, finds nothing to join.
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Waits in slices of 20 milliseconds so that a stop is noticed soon. False means stopped; true can
// also mean an error or a closed peer, so the caller still checks what its read returns.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
}

// A UDP name server on the loopback of the family: every query is recorded and answered with
// what the script returns (no datagram: silence). A stranger's socket can send first.
class CUdpServer {
public:
    using Script = std::function<std::vector<Bytes>(const Bytes& query, int index)>;
    explicit CUdpServer(Script script, bool strangerFirst = false, int family = AF_INET)
        : m_fd(BoundSocket(SOCK_DGRAM, family)), m_stranger(BoundSocket(SOCK_DGRAM, family)) {
        // The sockets are bound before the thread starts, so a query sent at once waits in the
        // socket's queue until the thread reads it.
        m_thread.Start([this, script, strangerFirst](const std::atomic<bool>& stop) {
            while (WaitReadable(m_fd, stop)) {
                std::uint8_t buffer[2048];
                sockaddr_storage from{};
                socklen_t length = sizeof from;
                ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
                if (n <= 0) continue;
                Bytes query(buffer, buffer + n);
                // Recorded before the script runs, so a test that has seen the reply also finds
                // the query. The index counts from 0 and lets a script answer, say, just the
                // second try.
                int index = Record(query);
                for (const Bytes& reply : script(query, index)) {
                    // The stranger sends the same bytes, so its datagram differs from the real one
                    // in the source port alone.
                    if (strangerFirst)
                        sendto(m_stranger, reply.data(), reply.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), length);
                    sendto(m_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
                           length);
                }
            }
        });
    }
    ~CUdpServer() {
        // The thread must have ended before its sockets are closed, or it could poll a descriptor
        // that is closed or already used for something else.
        m_thread.Stop();
        close(m_fd);
        close(m_stranger);
    }
    std::uint16_t Port() const { return PortOf(m_fd); }
    // Returns a copy made under the lock, as the server's thread may add a query at any moment.
    std::vector<Bytes> Queries() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries;
    }

private:
    int Record(const Bytes& query) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queries.push_back(query);
        return static_cast<int>(m_queries.size()) - 1;
    }

    int m_fd, m_stranger;
    std::mutex m_mutex;
    std::vector<Bytes> m_queries;
    CServerThread m_thread;
};

// A TCP name server for one connection on the loopback of the family: reads the query, then
// sends the chunks with a pause between them and closes (or stays silent).
class CTcpServer {
public:
    explicit CTcpServer(std::vector<Bytes> chunks, bool closeAtEnd = true, int family = AF_INET)
        : m_fd(BoundSocket(SOCK_STREAM, family)) {
        // Listening starts in the constructor, so the engine can connect before the thread gets to
        // accept.
        listen(m_fd, 4);
        m_thread.Start([this, chunks, closeAtEnd](const std::atomic<bool>& stop) {
            if (!WaitReadable(m_fd, stop)) return;
            int peer = accept(m_fd, nullptr, nullptr);
            std::uint8_t buffer[2048];
            if (WaitReadable(peer, stop)) {
                ssize_t n = recv(peer, buffer, sizeof buffer, 0);
                std::lock_guard<std::mutex> lock(m_mutex);
                if (n > 0) m_query.assign(buffer, buffer + n);
            }
            for (const Bytes& chunk : chunks) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error; the signal
                // would otherwise end the whole test program.
                send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                // The pause gives the engine time to read a chunk by itself instead of several
                // joined together.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // With the connection held open, the engine has to find the end of the answer in the
            // data, not in the server's close.
            if (!closeAtEnd) {
                while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            close(peer);
        });
    }
    ~CTcpServer() {
        m_thread.Stop();
        close(m_fd);
    }
    std::uint16_t Port() const { return PortOf(m_fd); }
    Bytes Query() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_query;
    }

private:
    int m_fd;
    std::mutex m_mutex;
    Bytes m_query;
    CServerThread m_thread;
};

// Counts the calls instead of setting a flag, so that a run that finishes twice shows up as 2.
class CTestLookUp : public CNSLookUp {
public:
    using CNSLookUp::CNSLookUp;
    void OnFinished() override { ++finished; }
    int finished = 0;
};

// Gives each test an engine on its own event loop, with its outputs in memory and the program
// folder set to a temporary one, where the log files are then read back. Query or RangeQuery sets
// up the engine, Run starts it and turns the loop until it finishes, and box collects the messages
// it would have shown.
class NSLookUpTest : public ::testing::Test {
protected:
    NSLookUpTest() {
        SetProgramFolder(folder.Path() + "/");
        engine.SetStatusWindow(&status);
        engine.SetOutputPane(&pane);
        list.SetColumns({"#", "Address", "Host Name"});
    }
    ~NSLookUpTest() override { SetProgramFolder(""); }

    // Sets up a single query to the IPv4 loopback. The time-out and the outputs are left as they
    // were, so a test with another name server sets it after this call.
    void Query(std::uint16_t port, std::string_view query, std::string_view type,
               int protocol = 0) {
        engine.SetServerPort(port);
        engine.SetNameServer("127.0.0.1");
        engine.SetQuery(query);
        engine.SetSearchType(type);
        engine.SetProtocol(protocol);
        engine.SetVerbose(false);
        engine.SetRecursionDesired(true);
    }
    // A reverse walk with PTR queries to the name server, into the list.
    void RangeQuery(std::uint16_t port, std::string_view nameServer) {
        // The pane is taken away and the list put in its place. With a time-out of one second, an
        // address without an answer holds the walk up only briefly. Recursion is not set here, and
        // the range walk's log shows it as No.
        engine.SetServerPort(port);
        engine.SetOutputPane(nullptr);
        engine.SetListControl(&list);
        engine.SetNameServer(nameServer);
        engine.SetSearchType("PTR ");
        engine.SetTimeout(1);
    }
    // Does not clear the finished count: a test that runs the engine again must set it to 0 first,
    // or the wait ends at once on the earlier run's count.
    bool Run() {
        engine.Reset();
        engine.Go();
        return RunUntil(loop, [&] { return engine.finished > 0; });
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream file(folder.Path() + "/" + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CTempFolder folder{"tarnwick-dns-"};
    CEventLoop loop;
    // Declared after the loop it is built on, so it also goes before the loop does.
    CTestLookUp engine{loop};
    CMemoryTextLine status;
    CMemoryTextPane pane;
    CMemoryList list;
    CRecordingBox box;
};

// The owner is a pointer to offset 12, the name in the question, so the record makes sense only
// inside a reply that carries one. It takes 16 bytes: 2 for the pointer, 10 for type, class, time
// to live and length, and 4 for the address.
Bytes ARecord(std::uint8_t last) {
    return CTestMessage().Pointer(12).Fields(1, 60, {10, 0, 0, last}).bytes;
}

TEST_F(NSLookUpTest, UdpQueryIsAnsweredAndShownOnceWithItsLog) {
    CUdpServer server(
        [](const Bytes& q, int) { return std::vector<Bytes>{ReplyTo(q, 1, ARecord(1))}; });
    Query(server.Port(), "host.x", "A - ");
    engine.OpenLogFile(true, "NSLookUp", "NSLookUp.log");
    ASSERT_TRUE(Run());
    EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.1\r\n---\r\n");
    // One query in all: the answer came in time, so nothing was sent again.
    ASSERT_EQ(server.Queries().size(), 1u);
    EXPECT_EQ(QuestionName(server.Queries()[0]), "host.x");
    EXPECT_EQ(engine.finished, 1);
    const std::string log = ReadFile("NSLookUp.log");
    EXPECT_NE(log.find("\r\n\r\nName Server: 127.0.0.1\r\nQuery: host.x\r\nType of Search: A - "
                       "Address\r\nProtocol: UDP\r\nVerbose: No\r\nRecursion Desired: Yes\r\n\r\n"
                       "Answer Section:\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(status.History().front(), "Querying 127.0.0.1 for host.x");
}

TEST_F(NSLookUpTest, DatagramsFromAnyoneButTheNameServerAreDropped) {
    CUdpServer server(
        [](const Bytes& q, int) { return std::vector<Bytes>{ReplyTo(q, 1, ARecord(7))}; },
        /*strangerFirst=*/true);
    Query(server.Port(), "host.x", "A - ");
    ASSERT_TRUE(Run());
    EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.7\r\n---\r\n");
}

// Datagrams from the name server that are not the reply to this query: each is dropped, and the
// reply that follows them is shown.
TEST_F(NSLookUpTest, DatagramsThatAreNotTheReplyAreDroppedAndTheWaitGoesOn) {
    // The ID is put together from two bytes in network order and split again. The casts drop a
    // carry, so 0xFFFF plus 1 becomes 0.
    auto withId = [](Bytes reply, int delta) {
        const int id = (reply[0] << 8 | reply[1]) + delta;
        reply[0] = static_cast<std::uint8_t>(id >> 8);
        reply[1] = static_cast<std::uint8_t>(id);
        return reply;
    };
    auto asQuery = [](Bytes reply) {
        reply[2] &= 0x7F;  // QR clear
        return reply;
    };
    struct SCase {
        const char* name;
        std::function<Bytes(const Bytes& query)> make;
    };
    const SCase cases[] = {
        {"another ID", [&](const Bytes& q) { return withId(ReplyTo(q, 1, ARecord(2)), 1); }},
        {"not a response", [&](const Bytes& q) { return asQuery(ReplyTo(q, 1, ARecord(3))); }},
        {"the query echoed", [](const Bytes& q) { return q; }},
        // A forger who guessed the ID but not the name asked, or not its type.
        {"another question",
         [](const Bytes& q) {
             Bytes reply = ReplyTo(q, 1, ARecord(5));
             reply[13] = 'g';  // the first letter of "host"
             return reply;
         }},
        {"another type",
         [](const Bytes& q) {
             Bytes reply = ReplyTo(q, 1, ARecord(6));
             // The question ends with two bytes of type and two of class, so the third byte from
             // the end is the low byte of the type. For host.x the query has 24 bytes and this is
             // index 21, the same place in the reply because the question is copied.
             reply[q.size() - 3] = 28;  // AAAA in place of A
             return reply;
         }},
        {"no question and no error",
         [](const Bytes& q) {
             // Just the header with the response bit set and the question count at 0. Its result
             // code stays 0, so it gives no error that would excuse the absent question.
             Bytes reply(q.begin(), q.begin() + 12);
             reply[2] |= 0x80;
             reply[5] = 0;
             return reply;
         }},
    };
    for (const SCase& c : cases) {
        CUdpServer server([&](const Bytes& q, int) {
            return std::vector<Bytes>{c.make(q), ReplyTo(q, 1, ARecord(9))};
        });
        Query(server.Port(), "host.x", "A - ");
        pane.Clear();
        engine.finished = 0;
        ASSERT_TRUE(Run()) << c.name;
        EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.9\r\n---\r\n") << c.name;
    }
    EXPECT_TRUE(box.texts.empty());

    // Only wrong datagrams: the run waits on for the time-out (5 seconds a try) or until Stop.
    CUdpServer liar([&](const Bytes& q, int) {
        return std::vector<Bytes>{withId(ReplyTo(q, 1, ARecord(4)), 7)};
    });
    Query(liar.Port(), "host.x", "A - ");
    pane.Clear();
    engine.finished = 0;
    // Started by hand because Run would wait for a finish that is not to come within these 200
    // milliseconds.
    engine.Reset();
    engine.Go();
    RunFor(loop, std::chrono::milliseconds(200));
    EXPECT_TRUE(engine.IsRunning());
    EXPECT_EQ(pane.Text(), "");
    engine.Cancel();
    // Cancel reports the finish before it returns; the loop is not turned again before this check.
    EXPECT_EQ(engine.finished, 1);
}

// A dropped reply: the same query is sent again after the time-out, up to three times in all;
// without any reply the run ends with the time-out's failure and code.
TEST_F(NSLookUpTest, ASingleQueryIsTriedThreeTimesThenTimesOut) {
    // The number is the index of the query that gets its reply: 1 is the second try, 2 the third.
    // No index equals -1, so there the server stays silent.
    for (const int answered : {1, 2, -1}) {
        SCOPED_TRACE(answered);
        CUdpServer server([&](const Bytes& q, int index) {
            return index == answered ? std::vector<Bytes>{ReplyTo(q, 1, ARecord(5))}
                                     : std::vector<Bytes>{};
        });
        Query(server.Port(), "host.x", "A - ");
        engine.SetTimeout(1);
        pane.Clear();
        box.texts.clear();
        engine.finished = 0;
        const auto start = std::chrono::steady_clock::now();
        engine.Reset();
        engine.Go();
        // Three tries of one second each take about three seconds, so six leave room on a slow
        // machine.
        ASSERT_TRUE(RunUntil(loop, [&] { return engine.finished > 0; }, std::chrono::seconds(6)))
            << server.Queries().size() << " queries";
        const auto took = std::chrono::steady_clock::now() - start;
        const std::vector<Bytes> queries = server.Queries();
        ASSERT_EQ(queries.size(), answered < 0 ? 3u : static_cast<std::size_t>(answered + 1));
        // All tries carry the same bytes, so a late reply to an earlier try would still fit the
        // query.
        for (const Bytes& query : queries) EXPECT_EQ(query, queries.front());  // one ID
        if (answered < 0) {
            EXPECT_GE(took, std::chrono::seconds(3));
            EXPECT_EQ(pane.Text(), "");
            ASSERT_EQ(box.texts.size(), 1u);
            EXPECT_NE(box.texts[0].find("recvfrom"), std::string::npos) << box.texts[0];
            EXPECT_NE(box.texts[0].find("(Connection timed out)"), std::string::npos);
            EXPECT_EQ(engine.GetLastErrorCode(), 10060);
        } else {
            EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.5\r\n---\r\n");
            EXPECT_TRUE(box.texts.empty());
            EXPECT_EQ(engine.GetLastErrorCode(), 0);
        }
        EXPECT_EQ(engine.finished, 1);
    }
}

// A name server whose port is closed answers with a port unreachable: the run ends at once with
// the connection reset, a single query and a range walk alike (one message, not one an address).
TEST_F(NSLookUpTest, PortUnreachableEndsTheRunAtOnce) {
    // Binding and closing a socket yields a port number that was free a moment ago, so the
    // loopback has nobody listening there.
    const std::uint16_t closed = [] {
        const int fd = BoundSocket(SOCK_DGRAM);
        const std::uint16_t port = PortOf(fd);
        close(fd);
        return port;
    }();
    const std::string reset = FormatSocketError("recvfrom", 10054);
    Query(closed, "host.x", "A - ");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run());
    // Well under the five seconds that a single try waits by default, so the run did not end by
    // time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(box.texts, std::vector<std::string>{reset});

    engine.finished = 0;
    engine.SetListControl(&list);
    engine.SetSearchType("PTR ");
    engine.SetTimeout(1);
    engine.SetAddressRange("10.0.0.1", "10.0.0.9");
    ASSERT_TRUE(Run());
    // The box is not cleared between the runs: one message from the single query and one from the
    // walk over nine addresses.
    EXPECT_EQ(box.texts, (std::vector<std::string>{reset, reset}));
    EXPECT_EQ(list.RowCount(), 0);
}

// Over UDP a long answer may come truncated: the short form says so, the verbose form shows the
// flag in its header.
TEST_F(NSLookUpTest, TruncatedReplyIsToldInTheShortForm) {
    CUdpServer server([](const Bytes& q, int) {
        Bytes reply = ReplyTo(q, 1, ARecord(5));
        // The answer is left whole and the flag alone is set, so the note in the pane comes from
        // the flag and not from absent records.
        reply[2] |= 0x02;  // TC
        return std::vector<Bytes>{reply};
    });
    Query(server.Port(), "host.x", "A - ");
    ASSERT_TRUE(Run());
    EXPECT_EQ(pane.Text(),
              "Answer Section:\r\n    host.x, A, 10.0.0.5\r\n"
              "- The reply was truncated (TC): Protocol=TCP gets the whole answer\r\n---\r\n");
    pane.Clear();
    engine.finished = 0;
    engine.SetVerbose(true);
    engine.Reset();
    engine.Go();
    ASSERT_TRUE(RunUntil(loop, [&] { return engine.finished > 0; }));
    EXPECT_NE(pane.Text().find("Truncation=Yes"), std::string::npos) << pane.Text();
    EXPECT_EQ(pane.Text().find("truncated (TC)"), std::string::npos);
}

TEST_F(NSLookUpTest, TcpReplyInSmallChunksIsDecodedOnceWhenComplete) {
    CUdpServer unused([](const Bytes&, int) { return std::vector<Bytes>{}; });
    // The chunks are fixed before the engine has sent anything, so the reply is built from this
    // handwritten query with ID 0, and the engine accepts it over TCP. Its question count of 0
    // does no harm, as ReplyTo writes a count of 1.
    Bytes query = {0, 0,   0,   0,   0,   0, 0,   0, 0, 0, 0, 0,
                   4, 'h', 'o', 's', 't', 1, 'x', 0, 0, 1, 0, 1};
    Bytes framed = CTestMessage().Raw(ReplyTo(query, 1, ARecord(3))).Framed();
    std::vector<Bytes> chunks;
    // The framed reply has 42 bytes: 2 of length, 24 of header and question, 16 of record. That
    // makes six chunks of 7, the first with the length and 5 bytes of the message. The minimum
    // keeps a shorter last chunk inside the buffer.
    for (std::size_t at = 0; at < framed.size(); at += 7)
        chunks.emplace_back(framed.begin() + at, framed.begin() + std::min(at + 7, framed.size()));
    CTcpServer server(chunks, /*closeAtEnd=*/false);
    Query(server.Port(), "host.x", "A - ", 1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.3\r\n---\r\n");
    const Bytes sent = server.Query();
    ASSERT_GE(sent.size(), 2u);
    // The length in front of a message over TCP does not count its own two bytes.
    EXPECT_EQ(sent[0] << 8 | sent[1], static_cast<int>(sent.size()) - 2);
    int counted = 0;
    for (const std::string& text : status.History())
        counted += text.starts_with("Receiving data ... ") ? 1 : 0;
    // Not compared with an exact number, since two chunks may still arrive in one read.
    EXPECT_GT(counted, 1);
    EXPECT_EQ(status.Text(), "Receiving data ... " + std::to_string(framed.size()) + " bytes");
}

// Builds one message of a zone transfer. The first carries the question, the later ones none. The
// record's type is taken from the size of its data: 4 bytes make an A record, anything else an
// SOA.
Bytes ZoneMessage(bool first, const std::vector<std::pair<std::string, Bytes>>& records,
                  std::uint8_t rcode = 0) {
    CTestMessage m;
    m.Header(1, 0x84, rcode, first ? 1 : 0, static_cast<std::uint16_t>(records.size()), 0, 0);
    if (first) m.Question("z", 252);
    for (const auto& [owner, rdata] : records) {
        const std::uint16_t type = rdata.size() == 4 ? 1 : 6;
        m.Record(owner, type, 60, rdata);
    }
    return m.Framed();
}

TEST_F(NSLookUpTest, ZoneTransferInOneChunkEndsAtTheClosingSoa) {
    const Bytes soa = CTestMessage::Soa("ns.z", "a.z", 1);
    const Bytes smallSoa = CTestMessage::Soa("", "", 1);  // the closing SOA is the smaller one
    Bytes stream = ZoneMessage(true, {{"z", soa}, {"a.z", {1, 1, 1, 1}}});
    Bytes last = ZoneMessage(false, {{"b.z", {2, 2, 2, 2}}, {"z", smallSoa}});
    // Both messages go out together, so the engine must use the length in front of each to tell
    // them apart. The server stays open, so the second SOA is what ends the run. The total of 4
    // counts both SOAs.
    stream.insert(stream.end(), last.begin(), last.end());
    CTcpServer server({stream}, /*closeAtEnd=*/false);
    Query(server.Port(), "z", "AXFR", 1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(pane.Text(),
              "Resource records for this zone:\r\n    z, SOA, ns.z, a.z\r\n    a.z, A, 1.1.1.1\r\n"
              "    b.z, A, 2.2.2.2\r\n    z, SOA, , \r\n\r\nReceived a total of 4 records\r\n");
}

TEST_F(NSLookUpTest, ZoneTransferRefusedOrCutShort) {
    {
        CTcpServer refused({ZoneMessage(true, {}, 5)});
        Query(refused.Port(), "z", "AXFR", 1);
        ASSERT_TRUE(Run());
        // The refusal is told in the pane; the box stays empty, as the last check of this test
        // shows.
        EXPECT_EQ(pane.Text(), ZoneTransferErrorText(5));
        EXPECT_EQ(engine.GetLastErrorCode(), failure_code::ns_lookup::kZoneTransferFailed);
    }
    pane.Clear();
    engine.finished = 0;
    // One SOA opens the zone and does not close it. When the server hangs up after it, what came
    // stays in the pane, but without the line with the total, and the run counts as failed.
    CTcpServer cut({ZoneMessage(true, {{"z", CTestMessage::Soa("ns.z", "a.z", 1)}})});
    Query(cut.Port(), "z", "AXFR", 1);
    ASSERT_TRUE(Run());  // the server's close ends it
    EXPECT_EQ(pane.Text(), "Resource records for this zone:\r\n    z, SOA, ns.z, a.z\r\n");
    EXPECT_EQ(engine.finished, 1);
    EXPECT_EQ(engine.GetLastErrorCode(), failure_code::ns_lookup::kZoneTransferFailed);
    EXPECT_TRUE(box.texts.empty());
}

// A reply over TCP that ends before its length, and a close before any reply, are failures.
TEST_F(NSLookUpTest, TcpReplyCutShortByTheServerIsAFailure) {
    Bytes query = {0, 0,   0,   0,   0,   0, 0,   0, 0, 0, 0, 0,
                   4, 'h', 'o', 's', 't', 1, 'x', 0, 0, 1, 0, 1};
    Bytes framed = CTestMessage().Raw(ReplyTo(query, 1, ARecord(3))).Framed();
    // Of 42 bytes 39 are left: the length announces 40 bytes of message, and 37 arrive.
    framed.resize(framed.size() - 3);
    // The second case has no chunks at all, so the server closes right after it has read the
    // query.
    for (const std::vector<Bytes>& chunks : {std::vector<Bytes>{framed}, std::vector<Bytes>{}}) {
        box.texts.clear();
        engine.finished = 0;
        CTcpServer server(chunks);
        Query(server.Port(), "host.x", "A - ", 1);
        ASSERT_TRUE(Run());
        EXPECT_EQ(pane.Text(), "");
        EXPECT_EQ(box.texts, std::vector<std::string>{CNSLookUp::kAnswerCutShortText});
        EXPECT_EQ(engine.GetLastErrorCode(), failure_code::ns_lookup::kAnswerCutShort);
    }
}

TEST_F(NSLookUpTest, StopDuringARunFinishesOnceAndShowsNothingMore) {
    CUdpServer silent([](const Bytes&, int) { return std::vector<Bytes>{}; });
    Query(silent.Port(), "host.x", "A - ");
    engine.Reset();
    engine.Go();
    // Waits until the query has reached the server, so that Cancel meets a run that is waiting for
    // its reply.
    ASSERT_TRUE(RunUntil(loop, [&] { return !silent.Queries().empty(); }));
    engine.Cancel();
    engine.Cancel();
    // Gives any event left over from the run the chance to fire before the count and the pane are
    // checked.
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_EQ(engine.finished, 1);
    EXPECT_EQ(pane.Text(), "");
}

TEST_F(NSLookUpTest, OverLongNamesAreRefusedBeforeAnythingIsSent) {
    CUdpServer server([](const Bytes&, int) { return std::vector<Bytes>{}; });
    Query(server.Port(), std::string(64, 'x') + ".test", "A - ");
    ASSERT_TRUE(Run());
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0],
              "The query cannot be sent: a label of the name is longer than 63 bytes");
    // Turns the loop a little longer, so that a query sent by mistake would have time to reach the
    // server and be recorded.
    RunFor(loop, std::chrono::milliseconds(30));
    EXPECT_TRUE(server.Queries().empty());
}

TEST_F(NSLookUpTest, RangeWalkQueriesEveryAddressAndListsThoseWithNames) {
    // Names for 10.0.0.255 and 10.0.1.1; 10.0.1.0 gets no answer at all (the reply timer
    // passes it over); 10.0.0.254 a name error.
    CUdpServer server([](const Bytes& q, int) -> std::vector<Bytes> {
        const std::string name = QuestionName(q);
        if (name.starts_with("0.1.0.10")) return {};
        if (name.starts_with("254.")) return {ReplyTo(q, 0, {}, 3)};
        const std::string host = name.starts_with("255.") ? "broad.x" : "one.x";
        return {ReplyTo(
            q, 1, CTestMessage().Pointer(12).Fields(12, 60, CTestMessage::NameBytes(host)).bytes)};
    });
    RangeQuery(server.Port(), "127.0.0.1");
    engine.SetAddressRange("10.0.0.254", "10.0.1.1");
    ASSERT_TRUE(engine.SetHostsFile(folder.Path() + "/hosts"));
    engine.OpenLogFile(true, "NetScanner - Resolve Range", "NetScanner.log");
    ASSERT_TRUE(Run());
    std::vector<std::string> asked;
    for (const Bytes& q : server.Queries()) asked.push_back(QuestionName(q));
    // The address without an answer appears once, so a walk passes on after one time-out and does
    // not try three times as a single query does.
    EXPECT_EQ(asked, (std::vector<std::string>{"254.0.0.10.IN-ADDR.ARPA", "255.0.0.10.IN-ADDR.ARPA",
                                               "0.1.0.10.IN-ADDR.ARPA", "1.1.0.10.IN-ADDR.ARPA"}));
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Row(0), (std::vector<std::string>{"1", "10.0.0.255", "broad.x"}));
    EXPECT_EQ(list.Row(1), (std::vector<std::string>{"2", "10.0.1.1", "one.x"}));
    EXPECT_TRUE(box.texts.empty());
    const std::string hosts = ReadFile("hosts");
    EXPECT_TRUE(
        hosts.starts_with("#\n# Hosts File (" + folder.Path() + "/hosts)\n# Generated on "));
    // The hosts file ends its lines with a bare line feed, while the heading in the log uses
    // carriage return and line feed.
    EXPECT_TRUE(
        hosts.ends_with("#\n10.0.0.255               broad.x\n10.0.1.1                 one.x\n"))
        << hosts;
    const std::string log = ReadFile("NetScanner.log");
    EXPECT_NE(log.find("Address Range: 10.0.0.254 - 10.0.1.1\r\nType of Search: PTR - Domain name "
                       "pointer\r\nProtocol: UDP\r\nVerbose: No\r\nRecursion Desired: No\r\n"
                       "Timeout: 1\r\n\r\n10.0.0.255               broad.x\n"),
              std::string::npos)
        << log;
    const std::string report = engine.GetReportText("NetScanner - Resolve Range");
    EXPECT_TRUE(report.ends_with("#1 broad.x (10.0.0.255)\r\n#2 one.x (10.0.1.1)\r\n")) << report;
}

TEST_F(NSLookUpTest, AddressFileGivesItsAddressesInOrder) {
    // Comments, the empty line and "localhost", which is no address, are passed over. Leading
    // blanks and a tab before the name are accepted, so two addresses remain.
    std::ofstream(folder.Path() + "/lmhosts") << "# office\n\n192.168.1.7 pc7 # office\nlocalhost\n"
                                                 "  10.0.0.9\tpc9\n";
    CUdpServer server([](const Bytes& q, int) {
        return std::vector<Bytes>{ReplyTo(
            q, 1,
            CTestMessage().Pointer(12).Fields(12, 60, CTestMessage::NameBytes("pc.x")).bytes)};
    });
    engine.SetServerPort(server.Port());
    engine.SetOutputPane(nullptr);
    engine.SetListControl(&list);
    engine.SetNameServer("localhost");  // given by name: resolved once for the whole walk
    engine.SetSearchType("PTR ");
    engine.SetTimeout(1);
    // A file that cannot be opened gives 1, a good one 0.
    EXPECT_EQ(engine.SetAddressFile(folder.Path() + "/missing"), 1);
    ASSERT_EQ(engine.SetAddressFile(folder.Path() + "/lmhosts"), 0);
    ASSERT_TRUE(Run());
    ASSERT_EQ(server.Queries().size(), 2u);
    EXPECT_EQ(QuestionName(server.Queries()[0]), "7.1.168.192.IN-ADDR.ARPA");
    EXPECT_EQ(QuestionName(server.Queries()[1]), "9.0.0.10.IN-ADDR.ARPA");
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.GetCell(1, kResolveAddress), "10.0.0.9");
    int resolving = 0;
    for (const std::string& text : status.History())
        resolving += text == "Resolving Name Server localhost" ? 1 : 0;
    EXPECT_EQ(resolving, 1);
}

// Uses the platform's resolver with no name server set. The names come from the hosts file, and
// "Me" stands for the local machine, which is answered here as localhost.
TEST_F(NSLookUpTest, PlatformLookUpsByNameAndByAddress) {
    struct Case {
        const char* query;
        const char* hostnameLine;
        const char* address;
    } cases[] = {
        {"localhost", "Hostname: localhost\r\n", "IP Address: 127.0.0.1\r\n"},
        {"127.0.0.1", "Hostname: localhost\r\n", "IP Address: 127.0.0.1\r\n"},
        {"Me", "Hostname: localhost\r\n", "IP Address: 127.0.0.1\r\n"},
    };
    for (const Case& c : cases) {
        pane.Clear();
        engine.finished = 0;
        engine.SetQuery(c.query);
        engine.SetSearchType("GetHostByX");
        ASSERT_TRUE(Run()) << c.query;
        EXPECT_TRUE(pane.Text().starts_with(c.hostnameLine)) << pane.Text();
        EXPECT_NE(pane.Text().find(c.address), std::string::npos) << pane.Text();
        // The streamed text is evaluated only when the check fails, and then the box has a first
        // message to show.
        EXPECT_TRUE(box.texts.empty()) << box.texts.front();
    }
    EXPECT_EQ(status.History().back(), "Resolving Me");
}

TEST_F(NSLookUpTest, SearchTypeTakesTheFirstTextThatContainsThePart) {
    EXPECT_EQ(engine.SetSearchType("MX"), 0);
    EXPECT_EQ(engine.SearchType(), "MX - Mail exchange");
    EXPECT_EQ(engine.SetSearchType("A"), 0);
    EXPECT_EQ(engine.SearchType(), "A - Address");
    EXPECT_EQ(engine.SetSearchType("PTR "), 0);
    EXPECT_EQ(engine.SearchType(), "PTR - Domain name pointer");
    // A text found nowhere in the table returns 1 and leaves the type chosen before in force.
    EXPECT_EQ(engine.SetSearchType("nothing like it"), 1);
    EXPECT_EQ(engine.SearchType(), "PTR - Domain name pointer");
}

// The name server on ::1, bare or in brackets: UDP (a stranger's datagram dropped) and TCP, the
// server shown as typed.
TEST_F(NSLookUpTest, NameServerOnAnIPv6Address) {
    for (const char* typed : {"::1", "[::1]"}) {
        CUdpServer udp(
            [](const Bytes& q, int) { return std::vector<Bytes>{ReplyTo(q, 1, ARecord(6))}; },
            /*strangerFirst=*/true, AF_INET6);
        Query(udp.Port(), "host.x", "A - ");
        engine.SetNameServer(typed);
        pane.Clear();
        engine.finished = 0;
        engine.OpenLogFile(true, "NSLookUp", "NSLookUp.log");
        ASSERT_TRUE(Run()) << typed;
        EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.6\r\n---\r\n") << typed;
        const std::vector<std::string> shown = status.History();
        EXPECT_NE(
            std::find(shown.begin(), shown.end(), std::string("Querying ") + typed + " for host.x"),
            shown.end());
        EXPECT_NE(ReadFile("NSLookUp.log").find(std::string("Name Server: ") + typed + "\r\n"),
                  std::string::npos);

        Bytes query = {0, 0,   0,   0,   0,   0, 0,   0, 0, 0, 0, 0,
                       4, 'h', 'o', 's', 't', 1, 'x', 0, 0, 1, 0, 1};
        CTcpServer tcp({CTestMessage().Raw(ReplyTo(query, 1, ARecord(8))).Framed()},
                       /*closeAtEnd=*/false, AF_INET6);
        Query(tcp.Port(), "host.x", "A - ", 1);
        engine.SetNameServer(typed);
        pane.Clear();
        engine.finished = 0;
        ASSERT_TRUE(Run()) << typed;
        EXPECT_EQ(pane.Text(), "Answer Section:\r\n    host.x, A, 10.0.0.8\r\n---\r\n") << typed;
        // The query's 24 bytes, 2 for the length in front and 16 for the record make 42.
        EXPECT_EQ(status.History().back(),
                  "Receiving data ... " + std::to_string(query.size() + 2 + 16) + " bytes");
    }
    EXPECT_TRUE(box.texts.empty());
}

// A query that is an IPv6 address asks for its nibble name, whatever the type; the closed port
// of ::1 answers with a port unreachable that ends the run at once.
TEST_F(NSLookUpTest, IPv6QueryAndAClosedIPv6Port) {
    CUdpServer server([](const Bytes& q, int) { return std::vector<Bytes>{ReplyTo(q, 0, {})}; },
                      false, AF_INET6);
    for (const char* type : {"PTR ", "A - "}) {
        // The brackets are taken off for the question. With "A - " the engine still asks for the
        // reverse name, so both runs send the same question.
        Query(server.Port(), "[2001:db8::1]", type);
        engine.SetNameServer("::1");
        engine.finished = 0;
        ASSERT_TRUE(Run());
    }
    ASSERT_EQ(server.Queries().size(), 2u);
    for (const Bytes& query : server.Queries()) {
        // The 32 hexadecimal digits of the full address in reverse order: it begins with the last
        // digit of ::1 and ends with 2001:0db8 read backwards.
        EXPECT_EQ(QuestionName(query),
                  "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa");
    }

    const std::uint16_t closed = [] {
        const int fd = BoundSocket(SOCK_DGRAM, AF_INET6);
        const std::uint16_t port = PortOf(fd);
        close(fd);
        return port;
    }();
    Query(closed, "host.x", "A - ");
    engine.SetNameServer("::1");
    engine.finished = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(box.texts, std::vector<std::string>{FormatSocketError("recvfrom", 10054)});
}

// A name server written as an IPv6 address that is none ends the run before any look-up; one
// colon alone is a name, looked up as before.
TEST_F(NSLookUpTest, MistypedIPv6NameServerIsRefused) {
    // In turn: "::" twice, a port after the bracket, a bracket left open, and a scope naming an
    // interface that is not expected to exist.
    for (const char* typed : {"::1::2", "[::1]:53", "[::1", "fe80::1%nosuch0"}) {
        // Port 53 is only a filler, as the run is refused before a socket would use it.
        Query(53, "host.x", "A - ");
        engine.SetNameServer(typed);
        engine.finished = 0;
        box.texts.clear();
        ASSERT_TRUE(Run()) << typed;
        EXPECT_EQ(box.texts, std::vector<std::string>{CNSLookUp::kNameServerNoIPv6Text}) << typed;
        EXPECT_EQ(engine.finished, 1);
    }
    const std::vector<std::string> shown = status.History();
    // A look-up of the name server would have put a text beginning with "Resolving" into the
    // status line.
    EXPECT_EQ(std::find_if(shown.begin(), shown.end(),
                           [](const std::string& text) { return text.starts_with("Resolving"); }),
              shown.end());
}

// A range walk asks an IPv6 name server, one at a time and many at once alike.
TEST_F(NSLookUpTest, RangeWalkWithAnIPv6NameServer) {
    CUdpServer server(
        [](const Bytes& q, int) {
            return std::vector<Bytes>{ReplyTo(
                q, 1,
                CTestMessage().Pointer(12).Fields(12, 60, CTestMessage::NameBytes("pc.x")).bytes)};
        },
        false, AF_INET6);
    // One at a time, then up to four at once, which is more than the three addresses of the range.
    for (int atOnce : {1, 4}) {
        list.DeleteAllRows();
        engine.finished = 0;
        // Sets the list and the name server again for each round; the row numbers start at 1 once
        // more because the list was emptied.
        RangeQuery(server.Port(), "::1");
        engine.SetProbesAtOnce(atOnce);
        engine.SetAddressRange("10.0.0.1", "10.0.0.3");
        ASSERT_TRUE(Run()) << atOnce;
        ASSERT_EQ(list.RowCount(), 3) << atOnce;
        EXPECT_EQ(list.Row(2), (std::vector<std::string>{"3", "10.0.0.3", "pc.x"}));
    }
    // Three addresses in each of two rounds, so no address was asked twice within a walk.
    EXPECT_EQ(server.Queries().size(), 6u);
    EXPECT_TRUE(box.texts.empty());
}

}  // namespace
