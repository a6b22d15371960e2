// A small database damaged in every way a byte can be: each byte flipped, and
// the file cut at every length. Nothing may hang or crash, every result is an
// engine error code, and what is read from a cut file is what was there.
#include <gtest/gtest.h>

#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

using namespace dbtest;

namespace {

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

}  // namespace
