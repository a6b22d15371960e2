#include "dns/zone_transfer.h"

#include <gtest/gtest.h>

#include "dns/dns_test_message.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One record of the zone "z": owner, type and RDATA.
struct CZoneRecord {
    std::string owner;
    std::uint16_t type;
    Bytes rdata;
};

std::vector<CZoneRecord> Zone(int hosts) {
    std::vector<CZoneRecord> zone{{"z", 6, CTestMessage::Soa("ns.z", "admin.z", 7)},
                                  {"z", 2, CTestMessage::NameBytes("ns.z")}};
    for (int i = 0; i < hosts; ++i)
        zone.push_back(
            {"h" + std::to_string(i) + ".z", 1, {10, 0, 0, static_cast<std::uint8_t>(i)}});
    zone.push_back({"z", 6, CTestMessage::Soa("ns.z", "admin.z", 7)});
    return zone;
}

// The zone in messages of at most perMessage records, each behind its length prefix.
Bytes Stream(const std::vector<CZoneRecord>& zone, std::size_t perMessage, std::uint8_t rcode = 0) {
    Bytes stream;
    for (std::size_t first = 0; first < zone.size(); first += perMessage) {
        const std::size_t count = std::min(perMessage, zone.size() - first);
        CTestMessage m;
        m.Header(1, 0x84, rcode, first == 0 ? 1 : 0, static_cast<std::uint16_t>(count), 0, 0);
        if (first == 0) m.Question("z", 252);
        for (std::size_t i = first; i < first + count; ++i)
            m.Record(zone[i].owner, zone[i].type, 3600, zone[i].rdata);
        Bytes framed = m.Framed();
        stream.insert(stream.end(), framed.begin(), framed.end());
    }
    return stream;
}

struct CRun {
    std::string text;
    bool ended = false;
    std::size_t left = 0;  // bytes not consumed when it ended
    int records = 0;
};

// Feeds the stream in chunks of the size given, as the engine receives it.
CRun Feed(const Bytes& stream, std::size_t chunk, bool verbose = false) {
    CZoneTransferStream transfer;
    CRun run;
    Bytes buffered;
    for (std::size_t at = 0; at < stream.size() && !run.ended; at += chunk) {
        buffered.insert(
            buffered.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
            stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, stream.size())));
        std::size_t consumed = 0;
        run.ended = transfer.Process(buffered, verbose, run.text, consumed);
        buffered.erase(buffered.begin(), buffered.begin() + static_cast<std::ptrdiff_t>(consumed));
    }
    run.left = buffered.size();
    run.records = transfer.Records();
    return run;
}

TEST(ZoneTransferStream, OneRecordPerMessageAsTheOldServersSendIt) {
    CRun run = Feed(Stream(Zone(2), 1), 4096);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.text,
              "Resource records for this zone:\r\n"
              "    z, SOA, ns.z, admin.z\r\n"
              "    z, NS, ns.z\r\n"
              "    h0.z, A, 10.0.0.0\r\n"
              "    h1.z, A, 10.0.0.1\r\n"
              "    z, SOA, ns.z, admin.z\r\n"
              "\r\nReceived a total of 5 records\r\n");
    EXPECT_EQ(run.records, 5);
}

TEST(ZoneTransferStream, ManyRecordsPerMessageGiveTheSameText) {
    const std::string expected = Feed(Stream(Zone(300), 1), 4096, true).text;
    EXPECT_NE(expected.find("Received a total of 303 records"), std::string::npos);
    for (std::size_t perMessage : {2u, 7u, 100u, 303u}) {
        for (std::size_t chunk : {1u, 512u, 100000u}) {
            CRun run = Feed(Stream(Zone(300), perMessage), chunk, true);
            EXPECT_TRUE(run.ended) << perMessage << "/" << chunk;
            EXPECT_EQ(run.text, expected) << perMessage << "/" << chunk;
            EXPECT_EQ(run.left, 0u);
        }
    }
}

TEST(ZoneTransferStream, EndsAtTheClosingSoaEvenWithRecordsAfterIt) {
    std::vector<CZoneRecord> zone = Zone(1);
    zone.push_back({"after.z", 1, {1, 1, 1, 1}});
    CRun run = Feed(Stream(zone, 10), 4096);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.text.find("after.z"), std::string::npos);
    EXPECT_TRUE(run.text.ends_with("Received a total of 4 records\r\n"));
}

TEST(ZoneTransferStream, AFirstRecordThatIsNoSoaMeansNoData) {
    std::vector<CZoneRecord> zone = Zone(2);
    zone.erase(zone.begin());
    for (std::size_t perMessage : {1u, 10u}) {
        CRun run = Feed(Stream(zone, perMessage), 4096);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.text,
                  "Resource records for this zone:\r\n- No data returned for this query\r\n");
    }
}

TEST(ZoneTransferStream, ErrorRcodeEndsWithItsText) {
    CRun run = Feed(Stream(Zone(1), 10, 5), 4096);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.text, ZoneTransferErrorText(5));
}

TEST(ZoneTransferStream, WaitsForIncompleteMessagesAndEndsAtAMalformedOne) {
    Bytes stream = Stream(Zone(3), 2);
    CRun partial = Feed(Bytes(stream.begin(), stream.end() - 1), 4096);
    EXPECT_FALSE(partial.ended);  // the closing message is not complete yet
    EXPECT_EQ(partial.text.find("Received"), std::string::npos);

    Bytes broken = Stream(Zone(1), 1);
    Bytes bad = CTestMessage().Header(1, 0x84, 0, 0, 1, 0, 0).Pointer(0x3FF).Framed();
    broken.insert(broken.begin() + 60, bad.begin(), bad.end());  // not at a message boundary
    Bytes second = Stream(Zone(1), 1);
    const std::size_t firstLength = (second[0] << 8 | second[1]) + 2u;
    Bytes stream2(second.begin(), second.begin() + static_cast<std::ptrdiff_t>(firstLength));
    stream2.insert(stream2.end(), bad.begin(), bad.end());
    stream2.insert(stream2.end(), second.begin() + static_cast<std::ptrdiff_t>(firstLength),
                   second.end());
    CRun run = Feed(stream2, 4096);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.text.ends_with(
        "- Malformed reply: a compression pointer points outside the message\r\n"))
        << run.text;
    EXPECT_EQ(run.records, 1);
}

TEST(ZoneTransferStream, AFirstMessageWithoutRecordsEndsSilently) {
    Bytes stream = CTestMessage().Header(1, 0x84, 0, 1, 0, 0, 0).Question("z", 252).Framed();
    CRun run = Feed(stream, 4096);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.text, "");
}

}  // namespace
