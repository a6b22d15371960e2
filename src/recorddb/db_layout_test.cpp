#include "recorddb/db_layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

using namespace dbtest;

namespace {

// The start of the file of a "Notes" table (db_test_image.h), byte by byte.
// clang-format off
Bytes NotesStructure(std::uint32_t count, std::uint32_t first, std::uint32_t last) {
    return Join({
        // header at 0: marker, own position 0, version 1, reserved 1, 1 table,
        // first table 16, last table 16
        {0xE0}, Le(0), {0x01, 0x01, 0x01}, Le(16), Le(16),
        // table definition at 16: marker, own 16, next 0, previous 0, 10 reserved,
        // fields 113..185, name, record length 31, live records, first and last record
        {0xE1}, Le(16), Le(0), Le(0), Zeros(10), Le(113), Le(185), Name("Notes"), Le(31),
        Le(count), Le(first), Le(last),
        // field "Index" at 113: marker, own, next 185, previous 0, table 16, name,
        // flags 0, length 4
        {0xE2}, Le(113), Le(185), Le(0), Le(16), Name("Index"), {0x00}, Le(4),
        // field "Text" at 185: next 0, previous 113, scrambled, length 6
        {0xE2}, Le(185), Le(0), Le(113), Le(16), Name("Text"), {0x01}, Le(6),
    });
}

// With two records.
const Bytes kTwoNotes = Join({
    NotesStructure(2, 257, 288),
    // record at 257: marker, own, next 288, previous 0, table 16, data length 10,
    // Index 7, Text "ab" scrambled
    {0xE4}, Le(257), Le(288), Le(0), Le(16), Le(10), Le(7), {0xB3, 0xCD, 0xB4, 0x5D, 0x97, 0x8C},
    // record at 288: next 0, previous 257, Index -2, Text "" scrambled
    {0xE4}, Le(288), Le(0), Le(257), Le(16), Le(10), {0xFE, 0xFF, 0xFF, 0xFF},
    {0xD2, 0xAF, 0xB4, 0x5D, 0x97, 0x8C},
});
// clang-format on

TEST(DBLayout, ASmallDatabaseIsWrittenByteForByte) {
    CMemoryDBFileSystem files;
    ASSERT_EQ(CreateDatabase(files, "t.db", NotesSchema()), DBOK);
    EXPECT_EQ(files.Contents("t.db"), NotesStructure(0, 0, 0));
    CDBFile database(files);
    ASSERT_EQ(database.Open("t.db", 0), DBOK);
    CDBTable table;
    ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    ASSERT_TRUE(AddNote(table, 7, "ab"));
    ASSERT_TRUE(AddNote(table, -2, ""));
    database.Close();
    EXPECT_EQ(files.Contents("t.db"), kTwoNotes);
}

TEST(DBLayout, ACreateNeverEmptiesAFileThatIsThereAndLeavesNothingWhenItFails) {
    CMemoryDBFileSystem files;
    files.SetContents("t.db", kTwoNotes);  // made and filled by another program meanwhile
    ASSERT_EQ(CreateDatabase(files, "t.db", NotesSchema()), DBOK);
    EXPECT_EQ(files.Contents("t.db"), kTwoNotes);
    EXPECT_EQ(files.Files().size(), 1u);

    CMemoryDBFileSystem noLinks;  // a file system without hard links
    noLinks.FailLinkOf("t.db.new-" + std::to_string(getpid()), EPERM);
    ASSERT_EQ(CreateDatabase(noLinks, "t.db", NotesSchema()), DBOK);
    EXPECT_EQ(noLinks.Contents("t.db"), NotesStructure(0, 0, 0));
    EXPECT_EQ(noLinks.Files().size(), 1u);

    CMemoryDBFileSystem full;
    full.FailWriteAfter(0);
    EXPECT_EQ(CreateDatabase(full, "t.db", NotesSchema()), DBERROR_FATAL);
    EXPECT_TRUE(full.Files().empty());
}

TEST(DBLayout, TheImageReadsBack) {
    CMemoryDBFileSystem files;
    files.SetContents("t.db", kTwoNotes);
    CDBFile database(files);
    ASSERT_EQ(database.Open("t.db", 0), DBOK);
    CTableWalk walk = WalkTable(database, "Notes", {"Index", "Text"}, 10);
    EXPECT_EQ(walk.records, (std::vector<std::string>{"Index=7/\x07;Text=25185/ab;",
                                                      "Index=-2/\xFE\xFF\xFF\xFF;Text=0/;"}));
    EXPECT_EQ(walk.endResult, DBERROR_RECORDNOTFOUND);
}

TEST(DBLayout, ScramblingIsItsOwnInverseAndDependsOnTheFieldLength) {
    Bytes six = {'a', 'b', 0, 0, 0, 0};
    ScrambleField(six, 6);
    EXPECT_EQ(six, (Bytes{0xB3, 0xCD, 0xB4, 0x5D, 0x97, 0x8C}));
    ScrambleField(six, 6);
    EXPECT_EQ(six, (Bytes{'a', 'b', 0, 0, 0, 0}));
    Bytes four = {'a', 'b', 0, 0};
    ScrambleField(four, 4);
    EXPECT_EQ(four, (Bytes{0x24, 0x5A, 0x23, 0xCA}));
    // The table repeats every 256 bytes, and byte L mod 256 of a field of length L is kept.
    Bytes long_(300, 0x41);
    ScrambleField(long_, 300);
    EXPECT_EQ(long_[3], long_[259]);
    EXPECT_EQ(long_[44], 0x41);
}

TEST(DBLayout, NamesAreCutTo49BytesAndReadUpToTheirZero) {
    const std::string sixty(60, 'n');
    CDBName name = MakeName(sixty);
    EXPECT_EQ(NameText(name), std::string(49, 'n'));
    EXPECT_EQ(name[49], 0);
    name.fill('x');  // no terminator: all 50 bytes
    EXPECT_EQ(NameText(name).size(), 50u);
}

}  // namespace
