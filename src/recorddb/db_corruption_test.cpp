// A small database damaged in every way a byte can be: each byte flipped, and
// the file cut at every length. Nothing may hang or crash, every result is an
// engine error code, and what is read from a cut file is what was there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <new>

#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

using namespace dbtest;

namespace {

// AddressSanitizer keeps a shadow of the whole address space: no limit on it can be set there.
bool RunsUnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

class DBCorruptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = TwoTableFile();
        files.SetContents("s.db", image);
        CDBFile database(files);
        ASSERT_EQ(database.Open("s.db", 0), DBOK);
        good = {WalkTable(database, "Notes", {"Index", "Text"}, 10),
                WalkTable(database, "Pairs", {"Key", "Value"}, 10)};
        ASSERT_EQ(good[0].records.size(), 2u);
        ASSERT_EQ(good[1].records.size(), 3u);
    }

    CMemoryDBFileSystem files;
    Bytes image;
    std::vector<CTableWalk> good;
};

TEST_F(DBCorruptionTest, EveryByteFlipped) {
    for (std::size_t at = 0; at < image.size(); ++at) {
        for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
            Bytes damaged = image;
            damaged[at] ^= flip;
            ASSERT_EQ(CheckDatabaseFile(damaged), "") << "byte " << at << " ^ " << int(flip);
        }
    }
}

TEST_F(DBCorruptionTest, CutAtEveryLength) {
    for (std::size_t length = 0; length < image.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(image.begin(), image.begin() + static_cast<long>(length));
        ASSERT_EQ(CheckDatabaseFile(cut), "");
        files.SetContents("cut.db", cut);
        CDBFile database(files);
        const int opened = database.Open("cut.db", 0);
        if (length < kDBHeaderSize) {
            EXPECT_EQ(opened, DBERROR_DBCORRUPTED);
            continue;
        }
        ASSERT_EQ(opened, DBOK);
        // A table is either refused or gives a prefix of its records; a walk that
        // stops early says that the file is damaged.
        // A cut that leaves every table whole (inside the last, deleted record) compacts.
        const std::vector<std::string> fields[] = {{"Index", "Text"}, {"Key", "Value"}};
        bool whole = true;
        for (int t = 0; t < 2; ++t) {
            const CTableWalk walk = WalkTable(database, good[t].name, fields[t], 10);
            whole = whole && walk.records == good[t].records;
            if (walk.openResult != DBOK) {
                EXPECT_EQ(walk.openResult, DBERROR_DBCORRUPTED);
                continue;
            }
            ASSERT_LE(walk.records.size(), good[t].records.size());
            EXPECT_TRUE(
                std::equal(walk.records.begin(), walk.records.end(), good[t].records.begin()));
            EXPECT_EQ(walk.endResult, walk.records.size() == good[t].records.size()
                                          ? DBERROR_RECORDNOTFOUND
                                          : DBERROR_DBCORRUPTED);
        }
        database.Close();
        EXPECT_EQ(database.Compact("cut.db", "c.db"), whole ? DBOK : DBERROR_DBCORRUPTED);
        EXPECT_EQ(files.Contents("cut.db"), cut);
    }
}

// One damaged number in the definitions of "Notes": its fields must never go missing without a
// word, neither when the table opens nor in a compacted copy; a record count far beyond what the
// file holds reserves no memory for it.
TEST_F(DBCorruptionTest, DamagedFieldDefinitionsAreRefused) {
    const CDBTableDef notes = TableDefs(image)[0];
    const CDBTableDef pairs = TableDefs(image)[1];
    const std::uint32_t firstField = notes.firstField;
    auto put = [](Bytes& bytes, std::size_t at, std::uint32_t value) {
        PutU32(bytes, at, value);
    };
    struct CCase {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const CCase cases[] = {
        {"the table's first field is none", [&](Bytes& b) { put(b, notes.own + 23, 0); }},
        {"the first field's chain ends early", [&](Bytes& b) { put(b, firstField + 5, 0); }},
        {"the table's last field is the first", [&](Bytes& b) { put(b, notes.own + 27, firstField); }},
        {"a field not at its own position", [&](Bytes& b) { put(b, firstField + 1, firstField + 1); }},
        {"a field of the other table", [&](Bytes& b) { put(b, firstField + 13, pairs.own); }},
        {"the first field points at the other table's",
         [&](Bytes& b) { put(b, notes.own + 23, pairs.firstField); }},
        {"a field shorter than the record leaves room for",
         [&](Bytes& b) { put(b, firstField + 68, 3); }},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        Bytes damaged = image;
        test.damage(damaged);
        files.SetContents("d.db", damaged);
        CDBFile database(files);
        ASSERT_EQ(database.Open("d.db", 0), DBOK);
        EXPECT_EQ(WalkTable(database, "Notes", {"Index", "Text"}, 10).openResult,
                  DBERROR_DBCORRUPTED);
        EXPECT_EQ(WalkTable(database, "Pairs", {"Key", "Value"}, 10).records, good[1].records);
        database.Close();
        EXPECT_EQ(database.Compact("d.db", "c.db"), DBERROR_DBCORRUPTED);
        EXPECT_FALSE(files.Exists("c.db"));
    }
}

TEST_F(DBCorruptionTest, ARecordCountBeyondTheFileReservesNothingForIt) {
    Bytes damaged = image;
    PutU32(damaged, TableDefs(image)[0].own + 85, 0x40000000);
    files.SetContents("d.db", damaged);
    CDBFile database(files);
    ASSERT_EQ(database.Open("d.db", 0), DBOK);
    // Room for 2^30 records would be gigabytes; the address space is held to far less.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    const bool limited = !RunsUnderSanitizer();
    if (limited) {
        struct rlimit small = old;
        small.rlim_cur = 2ull << 30;
        ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    }
    CTableWalk walk;
    try {
        walk = WalkTable(database, "Notes", {"Index", "Text"}, 10);
    } catch (const std::bad_alloc&) {
        walk.openResult = -1;
    }
    if (limited) setrlimit(RLIMIT_AS, &old);
    EXPECT_EQ(walk.openResult, DBOK);
    EXPECT_EQ(walk.records, good[0].records);
}

}  // namespace
