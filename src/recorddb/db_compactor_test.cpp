#include "recorddb/db_compactor.h"

#include <gtest/gtest.h>

#include <functional>

#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

using namespace dbtest;

namespace {

class DBCompactTest : public ::testing::Test {
protected:
    void SetUp() override { files.SetContents("s.db", TwoTableFile()); }
    std::vector<CTableWalk> Walk(const std::string& path) {
        CDBFile file(files);
        EXPECT_EQ(file.Open(path, 0), DBOK);
        return {WalkTable(file, "Notes", {"Index", "Text"}, 100),
                WalkTable(file, "Pairs", {"Key", "Value"}, 100)};
    }

    CMemoryDBFileSystem files;
    CDBFile database{files};
};

TEST_F(DBCompactTest, EveryTableIsFollowedByItsFieldsAndLiveRecords) {
    const Bytes source = files.Contents("s.db");
    ASSERT_EQ(database.Compact("s.db", "t.db"), DBOK);
    EXPECT_EQ(files.Contents("s.db"), source);
    EXPECT_FALSE(files.IsOpen("s.db"));
    EXPECT_FALSE(files.IsOpen("t.db"));

    const Bytes target = files.Contents("t.db");
    const CDBHeader header =
        CDBHeader::Decode(std::span<const std::uint8_t, kDBHeaderSize>(target.data(), 16));
    EXPECT_EQ(header.tableCount, 2);
    EXPECT_EQ(header.firstTable, 16u);
    // Walk the file front to back: each piece must begin where the last ended.
    std::uint32_t position = 16, previousTable = 0;
    const std::uint32_t recordLengths[] = {31, 33};
    const std::uint32_t liveRecords[] = {2, 3};
    for (int t = 0; t < 2; ++t) {
        const CDBTableDef table = CDBTableDef::Decode(
            std::span<const std::uint8_t, kDBTableDefSize>(target.data() + position, 97));
        EXPECT_EQ(table.own, position);
        EXPECT_EQ(table.previous, previousTable);
        EXPECT_EQ(table.recordLength, recordLengths[t]);
        EXPECT_EQ(table.recordCount, liveRecords[t]);
        const std::uint32_t fields = position + 97;
        EXPECT_EQ(table.firstField, fields);
        EXPECT_EQ(table.lastField, fields + 72);
        const std::uint32_t records = fields + 2 * 72;
        EXPECT_EQ(table.firstRecord, records);
        EXPECT_EQ(table.lastRecord, records + (liveRecords[t] - 1) * recordLengths[t]);
        for (std::uint32_t r = 0; r < liveRecords[t]; ++r) {
            const std::uint32_t at = records + r * recordLengths[t];
            EXPECT_EQ(target[at], 0xE4);
            EXPECT_EQ(GetU32(target, at + kRecordOwn), at);
            EXPECT_EQ(GetU32(target, at + kRecordTable), position);
            EXPECT_EQ(GetU32(target, at + kRecordPrevious), r == 0 ? 0 : at - recordLengths[t]);
            EXPECT_EQ(GetU32(target, at + kRecordNext),
                      r + 1 == liveRecords[t] ? 0 : at + recordLengths[t]);
        }
        const std::uint32_t end = records + liveRecords[t] * recordLengths[t];
        EXPECT_EQ(table.next, t == 1 ? 0 : end);
        if (t == 1) {
            EXPECT_EQ(header.lastTable, position);
            EXPECT_EQ(end, target.size());
        }
        previousTable = position;
        position = end;
    }

    const std::vector<CTableWalk> walks = Walk("t.db");
    EXPECT_EQ(walks[0].records, (std::vector<std::string>{"Index=2/\x02;Text=12910/n2;",
                                                          "Index=4/\x04;Text=13422/n4;"}));
    EXPECT_EQ(walks[1].records.size(), 3u);
    EXPECT_EQ(walks[1].records, Walk("s.db")[1].records);
}

TEST_F(DBCompactTest, ANewFileCompactsIntoItselfAndCompactingTwiceChangesNothing) {
    ASSERT_EQ(CreateDatabase(files, "empty.db", TwoTableSchema()), DBOK);
    ASSERT_EQ(database.Compact("empty.db", "t.db"), DBOK);
    EXPECT_EQ(files.Contents("t.db"), files.Contents("empty.db"));
    ASSERT_EQ(database.Compact("s.db", "t1.db"), DBOK);
    ASSERT_EQ(database.Compact("t1.db", "t2.db"), DBOK);
    EXPECT_EQ(files.Contents("t1.db"), files.Contents("t2.db"));
}

TEST_F(DBCompactTest, FilesThatCannotBeUsed) {
    const Bytes source = files.Contents("s.db");
    ASSERT_EQ(database.Open("s.db", 0), DBOK);
    EXPECT_EQ(database.Compact("s.db", "t.db"), DBERROR_NOTCLOSED);
    EXPECT_FALSE(files.Exists("t.db"));
    database.Close();

    EXPECT_EQ(database.Compact("missing.db", "t.db"), DBERROR_CANNOTOPEN);
    EXPECT_FALSE(files.Exists("t.db"));
    files.FailOpenOf("t.db", kFileCauseAccessDenied);
    EXPECT_EQ(database.Compact("s.db", "t.db"), DBERROR_CANNOTOPEN);
    EXPECT_FALSE(files.IsOpen("s.db"));
    files.ClearFaults();

    CMessageLog messages;
    files.FailWriteAfter(3);
    EXPECT_EQ(database.Compact("s.db", "t.db"), DBERROR_FATAL);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Fatal Database Error (13)"});
    EXPECT_EQ(files.Contents("s.db"), source);
    EXPECT_FALSE(files.IsOpen("s.db"));
}

// Broken chains of the source: compaction and searches refuse them alike.
TEST_F(DBCompactTest, BrokenChainsAreRefusedAsCorrupted) {
    const Bytes good = files.Contents("s.db");
    const CDBHeader header =
        CDBHeader::Decode(std::span<const std::uint8_t, kDBHeaderSize>(good.data(), 16));
    const std::uint32_t notes = header.firstTable;
    const std::uint32_t notesFirst = GetU32(good, notes + 89);
    const std::uint32_t notesLast = GetU32(good, notes + 93);
    const std::uint32_t firstField = GetU32(good, notes + 23);
    struct CCase {
        const char* what;
        std::function<void(Bytes&)> damage;
        bool searchSeesIt;  // a search of "Notes" runs into it too
    };
    const CCase cases[] = {
        // The chain ends at the record the table names as its last: a loop or a
        // bad link after it is not followed, one before it is.
        {"record chain loops",
         [&](Bytes& f) {
             PutU32(f, notes + 93, 0);
             PutU32(f, notesLast + kRecordNext, notesFirst);
         },
         true},
        {"record chain loops onto itself",
         [&](Bytes& f) { PutU32(f, notesFirst + kRecordNext, notesFirst); }, true},
        {"record beyond the end",
         [&](Bytes& f) {
             PutU32(f, notes + 93, 0);
             PutU32(f, notesLast + kRecordNext, static_cast<std::uint32_t>(f.size()));
         },
         true},
        {"record inside the header", [&](Bytes& f) { PutU32(f, notes + 89, 3); }, true},
        {"record not where it says", [&](Bytes& f) { PutU32(f, notesFirst + kRecordOwn, 99); },
         true},
        {"deleted record in the chain", [&](Bytes& f) { f[notesFirst] = 0xF4; }, true},
        {"field chain loops", [&](Bytes& f) { PutU32(f, firstField + 72 + 5, firstField); }, true},
        {"table beyond the end", [&](Bytes& f) { PutU32(f, 8, 0x7FFFFFF0); }, true},
        {"second table not where it says",
         [&](Bytes& f) { PutU32(f, GetU32(f, notes + 5) + 1, 20); }, false},
        {"record length below the header", [&](Bytes& f) { PutU32(f, notes + 81, 20); }, true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        Bytes damaged = good;
        test.damage(damaged);
        files.SetContents("bad.db", damaged);
        EXPECT_EQ(database.Compact("bad.db", "t.db"), DBERROR_DBCORRUPTED);
        EXPECT_EQ(files.Contents("bad.db"), damaged);
        EXPECT_FALSE(files.IsOpen("bad.db"));
        CDBFile file(files);
        ASSERT_EQ(file.Open("bad.db", 0), DBOK);
        CTableWalk walk = WalkTable(file, "Notes", {"Index"}, 100);
        if (test.searchSeesIt) {
            EXPECT_TRUE(walk.openResult == DBERROR_DBCORRUPTED ||
                        walk.endResult == DBERROR_DBCORRUPTED)
                << walk.openResult << " " << walk.endResult;
        }
        EXPECT_LE(walk.records.size(), 2u);
    }
}

}  // namespace
