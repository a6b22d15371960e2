#include "recorddb/db_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/test_support.h"
#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

using namespace dbtest;

namespace {

class DBTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateDatabase(files, "t.db", NotesSchema()), DBOK);
        ASSERT_EQ(database.Open("t.db", 0), DBOK);
        ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    }
    void Add(std::initializer_list<std::pair<std::int32_t, const char*>> notes) {
        for (auto [index, text] : notes) ASSERT_TRUE(AddNote(table, index, text));
    }
    // "index/text" of every record the filter matches, in search order.
    std::vector<std::string> Found(CDBTable& cursor) {
        std::vector<std::string> found;
        for (int result = cursor.FindFirst(); result == DBOK && found.size() < 100;
             result = cursor.FindNext()) {
            std::int32_t index = 0;
            std::string text;
            EXPECT_EQ(cursor.GetField("Index", index), DBOK);
            EXPECT_EQ(cursor.GetField("Text", text), DBOK);
            found.push_back(std::to_string(index) + "/" + text);
        }
        return found;
    }
    std::vector<std::string> All() {
        CDBTable cursor;
        EXPECT_EQ(cursor.Open(database, "Notes"), DBOK);
        cursor.ClearFilter();
        return Found(cursor);
    }
    std::uint32_t RecordPosition(int n) const { return 257 + 31 * n; }

    CMemoryDBFileSystem files;
    CDBFile database{files};
    CDBTable table;
};

TEST_F(DBTableTest, FiltersMatchWholeStoredValues) {
    Add({{1, "a"}, {2, "b"}, {1, "A"}, {3, "a"}});
    struct CCase {
        std::function<void(CDBTable&)> filter;
        std::vector<std::string> found;
    };
    const CCase cases[] = {
        {[](CDBTable&) {}, {"1/a", "2/b", "1/A", "3/a"}},
        {[](CDBTable& t) { t.SetFilter("Index", 1); }, {"1/a", "1/A"}},
        {[](CDBTable& t) { t.SetFilter("Text", "a"); }, {"1/a", "3/a"}},
        {[](CDBTable& t) { t.SetFilter("Index", 1), t.SetFilter("Text", "A"); }, {"1/A"}},
        {[](CDBTable& t) { t.SetFilter("Text", "a "); }, {}},
        {[](CDBTable& t) { t.SetFilter("Index", 4); }, {}},
        // A value whose bytes are all 0xFF is compared too, not taken as "any".
        {[](CDBTable& t) { t.SetFilter("Index", -1); }, {}},
    };
    for (const CCase& test : cases) {
        ASSERT_EQ(table.ClearFilter(), DBOK);
        test.filter(table);
        EXPECT_EQ(Found(table), test.found);
        EXPECT_TRUE(table.IsEOF());
    }
}

TEST_F(DBTableTest, ATextLongerThanItsFieldIsCutToTheField) {
    Add({{1, "abcdefghij"}});
    EXPECT_EQ(All(), std::vector<std::string>{"1/abcdef"});
    // The whole field, scrambled, is what the filter compares.
    table.ClearFilter();
    table.SetFilter("Text", "abcdefXYZ");
    EXPECT_EQ(Found(table), std::vector<std::string>{"1/abcdef"});
}

TEST_F(DBTableTest, DeletesKeepTheChainAndTheDefinitionRight) {
    struct CCase {
        int records;
        int deleted;  // 0-based
        std::vector<std::string> left;
    };
    const CCase cases[] = {
        {1, 0, {}},
        {3, 0, {"2/", "3/"}},
        {3, 1, {"1/", "3/"}},
        {3, 2, {"1/", "2/"}},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.records << " records, delete " << test.deleted);
        database.Close();
        int ignored = 0;
        files.Remove("t.db", ignored);
        ASSERT_EQ(CreateDatabase(files, "t.db", NotesSchema()), DBOK);
        ASSERT_EQ(database.Open("t.db", 0), DBOK);
        ASSERT_EQ(table.Open(database, "Notes"), DBOK);
        for (int i = 1; i <= test.records; ++i) ASSERT_TRUE(AddNote(table, i, ""));

        table.ClearFilter();
        table.SetFilter("Index", test.deleted + 1);
        ASSERT_EQ(table.FindFirst(), DBOK);
        ASSERT_EQ(table.Delete(), DBOK);
        std::int32_t index = -1;
        EXPECT_EQ(table.GetField("Index", index), DBOK);
        EXPECT_EQ(index, 0);  // the buffer is blank
        EXPECT_EQ(table.FindNext(), DBERROR_RECORDNOTFOUND);
        EXPECT_EQ(All(), test.left);

        const Bytes file = files.Contents("t.db");
        EXPECT_EQ(file[RecordPosition(test.deleted)], 0xF4);
        CDBTable fresh;
        ASSERT_EQ(fresh.Open(database, "Notes"), DBOK);
        fresh.ClearFilter();
        fresh.FindFirst();
        const CDBTableDef& def = fresh.Definition();
        EXPECT_EQ(def.recordCount, test.left.size());
        std::vector<std::uint32_t> live;
        for (int i = 0; i < test.records; ++i) {
            if (i != test.deleted) live.push_back(RecordPosition(i));
        }
        EXPECT_EQ(def.firstRecord, live.empty() ? 0 : live.front());
        EXPECT_EQ(def.lastRecord, live.empty() ? 0 : live.back());
        for (std::size_t i = 0; i < live.size(); ++i) {  // both links of every live record
            EXPECT_EQ(GetU32(file, live[i] + kRecordPrevious), i == 0 ? 0 : live[i - 1]);
            EXPECT_EQ(GetU32(file, live[i] + kRecordNext), i + 1 == live.size() ? 0 : live[i + 1]);
        }
    }
}

TEST_F(DBTableTest, CursorErrors) {
    Add({{1, "a"}});
    CDBTable fresh;
    ASSERT_EQ(fresh.Open(database, "Notes"), DBOK);
    std::int32_t number = 0;
    std::string text;
    EXPECT_EQ(fresh.GetField("Index", number), DBERROR_EOF);  // no current record yet
    EXPECT_EQ(fresh.Update(), DBERROR_EOF);
    EXPECT_EQ(fresh.Delete(), DBERROR_EOF);
    EXPECT_EQ(database.GetError(), DBERROR_EOF);
    fresh.ClearFilter();
    ASSERT_EQ(fresh.FindFirst(), DBOK);
    EXPECT_EQ(fresh.GetField("index", text), DBERROR_NOTFOUND);  // names are case-sensitive
    EXPECT_EQ(fresh.SetField("Nothing", 1), DBERROR_NOTFOUND);
    EXPECT_EQ(fresh.SetFilter("Nothing", "x"), DBERROR_NOTFOUND);
    ASSERT_EQ(fresh.Delete(), DBOK);
    EXPECT_EQ(fresh.Update(), DBERROR_RECORDNOTFOUND);  // the blank was never stored
    EXPECT_EQ(fresh.Delete(), DBERROR_RECORDNOTFOUND);
    EXPECT_EQ(fresh.Open(database, "notes"), DBERROR_TABLENOTFOUND);
    EXPECT_EQ(fresh.FindFirst(), DBERROR_NOTOPEN);

    database.Close();
    const std::function<int()> operations[] = {
        [&] { return table.ClearFilter(); },
        [&] { return table.FindFirst(); },
        [&] { return table.FindNext(); },
        [&] { return table.GetField("Text", text); },
        [&] { return table.SetField("Index", 2); },
        [&] { return table.AddNew(); },
        [&] { return table.Update(); },
        [&] { return table.Delete(); },
        [&] { return table.Open(database, "Notes"); },
    };
    for (const auto& operation : operations) {
        database.SetError(DBOK);
        EXPECT_EQ(operation(), DBERROR_NOTOPEN);
        EXPECT_EQ(database.GetError(), DBERROR_NOTOPEN);
    }
}

TEST_F(DBTableTest, CursorsOnOneTableSeeEachOthersChanges) {
    CDBTable other;
    ASSERT_EQ(other.Open(database, "Notes"), DBOK);
    Add({{1, "a"}, {2, "b"}});
    other.ClearFilter();
    EXPECT_EQ(Found(other), (std::vector<std::string>{"1/a", "2/b"}));
    other.SetFilter("Index", 1);
    ASSERT_EQ(other.FindFirst(), DBOK);
    ASSERT_EQ(other.Delete(), DBOK);
    Add({{3, "c"}});  // appended with the chain as the other cursor left it
    EXPECT_EQ(All(), (std::vector<std::string>{"2/b", "3/c"}));
}

TEST_F(DBTableTest, FileFailuresShowTheFatalMessage) {
    Add({{1, "a"}});
    struct CCase {
        const char* what;
        std::function<void()> arm;
        std::function<int()> operation;
        int result;
        std::vector<std::string> messages;
    };
    const std::vector<std::string> none;
    const CCase cases[] = {
        {"append",
         [&] { files.FailWriteAfter(0); },
         [&] { return table.AddNew(); },
         DBERROR_FATAL,
         {"Fatal Database Error (13)"}},
        {"update",
         [&] { files.FailWriteAfter(0, kFileCauseAccessDenied); },
         [&] { return table.Update(); },
         DBERROR_FATAL,
         {"Fatal Database Error (5)"}},
        {"flush",
         [&] { files.FailFlush(kFileCauseHardIO); },
         [&] { return table.Update(); },
         DBERROR_FATAL,
         {"Fatal Database Error (10)"}},
        {"delete",
         [&] { files.FailWriteAfter(0); },
         [&] { return table.Delete(); },
         DBERROR_FATAL,
         {"Fatal Database Error (13)"}},
        // Definitions are read once, when the table is opened; records after each write.
        {"record read",
         [&] { files.FailReadAfter(0); },
         [&] { return table.FindFirst(); },
         DBERROR_NOTFOUND,
         {"Fatal Database Error (10)"}},
        {"short read", [&] { files.ShortReadAfter(0); }, [&] { return table.FindFirst(); },
         DBERROR_DBCORRUPTED, none},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        table.ClearFilter();
        ASSERT_EQ(table.FindFirst(), DBOK);
        ASSERT_EQ(table.Update(), DBOK);  // a write: the next search reads the file again
        CMessageLog messages;
        test.arm();
        EXPECT_EQ(test.operation(), test.result);
        EXPECT_EQ(database.GetError(), test.result);
        EXPECT_EQ(messages.texts, test.messages);
        files.ClearFaults();
    }
    EXPECT_EQ(All(), std::vector<std::string>{"1/a"});
}

TEST_F(DBTableTest, UpdateFlushesEveryWrite) {
    Add({{1, "a"}});
    const int before = files.Flushes();
    table.SetField("Text", "b");
    ASSERT_EQ(table.Update(), DBOK);
    EXPECT_EQ(files.Flushes(), before + 1);
}

TEST(DBFile, OpenFailures) {
    CMemoryDBFileSystem files;
    CDBFile database(files);
    EXPECT_EQ(database.Open("missing.db", 0), DBERROR_CANNOTOPEN);
    Bytes header = Join({{0xE0}, Le(0), {0x02, 0x01, 0x00}, Le(0), Le(0)});
    files.SetContents("v2.db", header);
    EXPECT_EQ(database.Open("v2.db", 0), DBERROR_WRONGVERSION);
    EXPECT_FALSE(database.IsOpen());
    EXPECT_FALSE(files.IsOpen("v2.db"));
    files.SetContents("short.db", Bytes(header.begin(), header.begin() + 10));
    EXPECT_EQ(database.Open("short.db", 0), DBERROR_DBCORRUPTED);
    EXPECT_FALSE(database.IsOpen());

    ASSERT_EQ(database.Open("new.db", CDBFile::kModeCreate), DBOK);
    EXPECT_EQ(files.Contents("new.db"), Join({{0xE0}, Le(0), {0x01, 0x01, 0x00}, Le(0), Le(0)}));
    EXPECT_EQ(database.Open("new.db", 0), DBERROR_NOTCLOSED);
    CDBFile second(files);
    EXPECT_EQ(second.Open("new.db", 0), DBERROR_CANNOTOPEN);  // held exclusively
    database.Close();
    EXPECT_EQ(second.Open("new.db", 0), DBOK);
    CDBTable table;
    EXPECT_EQ(table.Open(second, "Notes"), DBERROR_TABLENOTFOUND);  // no tables at all
}

TEST(DBFile, ShowLastErrorShowsTheTextAndClearsTheError) {
    CMemoryDBFileSystem files;
    CDBFile database(files);
    CMessageLog messages;
    database.Open("missing.db", 0);
    EXPECT_EQ(database.ShowLastError(), 0);
    EXPECT_EQ(database.GetError(), DBOK);
    database.SetError(DBERROR_DBCORRUPTED);
    database.ShowLastError();
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Cannot open database (DBERROR_CANNOTOPEN)",
                                        "Database is corrupted! (DBERROR_DBCORRUPTED)"}));
}

TEST(DBFile, TheRealFileIsPrivateAndHeldExclusively) {
    platform::CTempFolder folder("tarnwick-db-");
    const std::string path = folder.Path() + "/t.db";
    ASSERT_EQ(CreateDatabase(PosixDBFileSystem(), path, NotesSchema()), DBOK);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    CDBFile database;
    ASSERT_EQ(database.Open(path, 0), DBOK);
    CDBFile second;
    EXPECT_EQ(second.Open(path, 0), DBERROR_CANNOTOPEN);
    CDBTable table;
    ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    ASSERT_TRUE(AddNote(table, 5, "pw"));
    database.Close();
    ASSERT_EQ(second.Open(path, 0), DBOK);
    EXPECT_EQ(WalkTable(second, "Notes", {"Index"}, 10).records,
              std::vector<std::string>{"Index=5/\x05;"});
}

}  // namespace
