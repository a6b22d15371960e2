/*
 * Runs exports and imports of bookmark files and address books against a database held in memory,
 * and compares the exact file bytes, the messages shown and the resulting tree. A test begins with
 * three records loaded into the tree, the highest Index being 3, so an import puts its folder at 4
 * and its items from 5 on. The tests of damaged bookmark files empty the database first, which
 * moves that folder to 1. Several tests also load the database into a second tree, because an
 * import fills the tree and the table in separate steps that must agree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "appdb/tarnwick_db.h"
#include "appdb/test_database.h"
#include "bookmarks/bookmark_file.h"
#include "platform/test_support.h"

using namespace bmtest;

namespace {

// The messages are compared as whole strings, so a changed wording in the import code must be
// repeated here.
const std::string kInvalid = "This is not a valid Tarnwick Bookmarks file!";
const std::string kCorrupted = "This Bookmarks file is corrupted, aborting import!";
const std::string kCut =
    "This Bookmarks file ends inside a record (it was cut short), aborting import!";

// The database and the collected messages come from CMemoryDatabase, but exports go through real
// files, hence the temporary folder.
class BookmarkFilesTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        ASSERT_TRUE(db.IsDatabaseOpen());
        // The child is stored before its parent, so the order of the records differs from the
        // order of the tree, which is the one the export has to follow.
        AddRecord(2, 1, 2, "local", "Ping://127.0.0.1?Timeout=5", "note");
        AddRecord(1, 0, 1, "Ping");
        AddRecord(3, 0, 2, "Finger", "Finger://host?Query=x");
        Load(tree, maxIndex);
    }
    // Goes through the path that users take, a file on the disk. The name is fixed, so a second
    // export in one test replaces the first.
    std::string Export() {
        const std::string path = folder.Path() + "/Bookmark.cbm";
        db.ExportBookmarks(tree, path);
        return platform::ReadWholeFile(path);
    }
    // Uses the stream overload, which skips the checks on the path and needs no file; maxIndex
    // moves on with the records that were stored.
    void Import(const std::string& bytes) {
        std::istringstream in(bytes);
        db.ImportBookmarks(tree, in, maxIndex);
    }
    // Imports into a new, empty database, with no messages before.
    void ImportIntoEmpty(const std::string& bytes) {
        Reset();
        Load(tree, maxIndex);
        messages.texts.clear();
        Import(bytes);
    }
    // The tree as the database now gives it.
    std::string Reloaded() {
        // A fresh tree is needed: the member tree was filled by the import itself and would hide a
        // record that was never stored.
        CBookmarkTree reloaded;
        std::int32_t reloadedMax = 0;
        db.LoadBookmarks(reloaded, reloadedMax);
        return Dump(reloaded);
    }

    platform::CTempFolder folder{"tarnwick-bookmark-files-"};
    CBookmarkTree tree;
    // Must stay in step with the tree and the database: an import numbers its folder from this
    // value plus one and raises it as it stores records.
    std::int32_t maxIndex = 0;
};

TEST_F(BookmarkFilesTest, TheExportIsTheFormatByteForByte) {
    // The account and its password must not show up in the exported bytes, since the export reads
    // the bookmark table alone.
    db.AddMailAccount({"home", "pop.home", 110, "joe", "Secret-Word"});
    EXPECT_EQ(Export(), kSampleBookmarks);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(BookmarkFilesTest, AnExportImportedAgainIsACopyUnderImportedBookmarks) {
    Import(Export());
    // The folder takes 3 + 1 = 4, and file numbers move up by that: Index 1 becomes 5, 2 becomes
    // 6, 3 becomes 7, and Parent 0 becomes 4, the folder itself. The second number in the brackets
    // is the image, 0 for a closed folder and 2 for a bookmark, not the stored Type.
    const std::string copy =
        "  Imported Bookmarks(4,0)\n"
        "    Finger(7,2)\n"
        "    Ping(5,0)\n"
        "      local(6,2)\n";
    EXPECT_EQ(Dump(tree),
              "Tarnwick Bookmarks(0,0)\n  Finger(3,2)\n" + copy + "  Ping(1,0)\n    local(2,2)\n");
    EXPECT_EQ(maxIndex, 7);
    EXPECT_EQ(Reloaded(), Dump(tree));
    std::string parameters, notes;
    // Record 6 is the copy of record 2, as 4 + 2 = 6; the dump shows no parameters or notes, so
    // they are checked here.
    db.GetBookmarkDetails(6, parameters, notes);
    EXPECT_EQ(parameters, "Ping://127.0.0.1?Timeout=5");
    EXPECT_EQ(notes, "note");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(BookmarkFilesTest, FilesThatAreRefusedOrEndEarly) {
    const std::string header = Texts({"Tarnwick Bookmarks", "1"});
    const std::string record1 = Texts({"1", "0", "1", "F", "", ""});
    const std::string record2 = Texts({"2", "1", "2", "B", "p", "n"});
    struct CCase {
        const char* what;
        std::string file;
        std::vector<std::string> messages;
        // A "-" means that the folder itself is absent, an empty text that it is there without
        // items.
        std::string imported;  // what "Imported Bookmarks" holds
    };
    // In an empty database the folder is 1, so file Index 1 is expected as 2 and Index 2 as 3.
    // Whole records before a cut or a bad record stay, because a refusal ends the reading but not
    // the batch. An Index without its zero byte is still not empty, so it counts as a cut record
    // and not as the end of the file. 99999999999 fails even before it is moved, which makes it
    // corrupted rather than a lack of free numbers. "00" is zero and would land on the folder's
    // own Index.
    const CCase cases[] = {
        {"empty", "", {kInvalid}, "-"},
        {"version 2", Texts({"Tarnwick Bookmarks", "2"}) + record1, {kInvalid}, "-"},
        {"another mark", Texts({"Tarnwick bookmarks", "1"}) + record1, {kInvalid}, "-"},
        {"only the header", header, {}, ""},
        {"ends after a whole record", header + record1 + record2, {}, "F(2,0)B(3,2)"},
        {"ends without the last zero",
         header + record1 + record2.substr(0, record2.size() - 1),
         {kCut},
         "F(2,0)"},
        {"ends in a Label", header + record1 + Texts({"2", "1", "2"}) + "B", {kCut}, "F(2,0)"},
        {"ends after a Parameters text", header + record1 + Texts({"2", "1", "2", "B", "p"}),
         {kCut}, "F(2,0)"},
        {"ends in a Parent text", header + record1 + Texts({"2"}) + "1", {kCut}, "F(2,0)"},
        {"ends after an Index", header + record1 + Texts({"2"}), {kCut}, "F(2,0)"},
        {"ends in an Index", header + record1 + "2", {kCut}, "F(2,0)"},
        // A file refused at its first record leaves no empty folder behind.
        {"a sign in an Index", header + Texts({"-1", "0", "1", "x", "", ""}), {kCorrupted}, "-"},
        {"an empty Type", header + Texts({"1", "0", "", "x", "", ""}), {kCorrupted}, "-"},
        {"a parent that comes later", header + record2 + record1, {kCorrupted}, "-"},
        {"an Index beyond 32 bits",
         header + Texts({"99999999999", "0", "1", "x", "", ""}),
         {kCorrupted},
         "-"},
        {"cut in the first record", header + Texts({"1", "0"}), {kCut}, "-"},
        {"an Index 0, the file's root", header + record1 + Texts({"00", "1", "2", "B", "p", "n"}),
         {kCorrupted}, "F(2,0)"},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        ImportIntoEmpty(test.file);
        EXPECT_EQ(messages.texts, test.messages);
        // The folder is looked up by number, which works only because the database was emptied: 0
        // + 1 = 1.
        CBookmarkItem* imported = tree.FindItem(1);
        std::string items = imported ? "" : "-";
        if (imported) {
            tree.ForEach([&](const CBookmarkItem& item) {
                if (CBookmarkTree::IsInBranch(&item, imported) && &item != imported) {
                    items += item.label + "(" + std::to_string(item.data) + "," +
                             std::to_string(item.image) + ")";
                }
            });
        }
        EXPECT_EQ(items, test.imported);
        EXPECT_EQ(Reloaded(), Dump(tree));  // what the tree shows is stored
    }
}

TEST_F(BookmarkFilesTest, EveryCutOfAnExportImportsTheRecordsBeforeTheCut) {
    const std::string whole = Export();
    // Where a record ends: after every sixth zero byte behind the two of the header (and the
    // header without its last zero, which reads as whole).
    std::vector<std::size_t> recordEnds{20};
    // The header is 19 + 2 = 21 bytes, so its second zero byte adds 21 to the list. The eighth
    // zero byte ends the first record, which makes recordEnds[2] the shortest length that holds a
    // whole record.
    for (std::size_t at = 0, zeros = 0; at < whole.size(); ++at) {
        if (whole[at] == '\0' && ++zeros >= 2 && (zeros - 2) % 6 == 0) recordEnds.push_back(at + 1);
    }
    // Both ends are included: length 0 is an empty file and the last length is the uncut export.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        ImportIntoEmpty(whole.substr(0, length));
        ASSERT_LE(messages.texts.size(), 1u);
        // The root counts as an item, so 1 means that nothing was imported and 2 or more that the
        // folder is there.
        const std::size_t items = tree.Count();
        if (length < 20) {  // "1" without its zero still counts
            EXPECT_EQ(messages.texts, std::vector<std::string>{kInvalid});
            EXPECT_EQ(items, 1u);
        } else {
            // The folder and what came before the cut; nothing when the first record is cut.
            EXPECT_EQ(items >= 2u, length <= 21 || length >= recordEnds[2]);
            const bool atRecordEnd =
                std::find(recordEnds.begin(), recordEnds.end(), length) != recordEnds.end();
            EXPECT_EQ(messages.texts,
                      atRecordEnd ? std::vector<std::string>{} : std::vector<std::string>{kCut});
        }
        EXPECT_EQ(Reloaded(), Dump(tree));
    }
}

TEST_F(BookmarkFilesTest, UntrustedTextsAreCutAndTypesLimited) {
    const std::string longLabel(2000, 'L');
    const std::string longText(3000, 'p');
    // The folder is 4, so these two records become 5 and 6. Both have Parent 0 and hang directly
    // under the folder.
    Import(Texts({"Tarnwick Bookmarks", "1", "1", "0", "7", longLabel, longText, longText}) +
           Texts({"2", "0", "1", "f", "", ""}));
    // The label, the parameters and the notes are longer than their fields.
    EXPECT_EQ(messages.texts, std::vector<std::string>{
                                  "3 texts were longer than the database keeps and cut to fit"});
    messages.texts.clear();
    CBookmarkItem* item = tree.FindItem(5);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->label, std::string(255, 'L'));  // as stored
    EXPECT_EQ(item->image, CBookmarkTree::kBookmark);
    EXPECT_FALSE(db.IsBookmarkFolder(5));  // Type 7 is stored as a bookmark
    EXPECT_TRUE(db.IsBookmarkFolder(6));
    std::string parameters, notes;
    db.GetBookmarkDetails(5, parameters, notes);
    EXPECT_EQ(parameters, std::string(1000, 'p'));  // cut to the fields
    EXPECT_EQ(notes, std::string(1000, 'p'));
    CBookmarkTree reloaded;
    std::int32_t reloadedMax = 0;
    db.LoadBookmarks(reloaded, reloadedMax);
    EXPECT_EQ(reloaded.FindItem(5)->label, std::string(255, 'L'));
}

// Builds one entry of 250 bytes, 50 of text and 200 of notes, filled up with zero bytes. A text of
// 50 characters or more fills its part and leaves no zero byte to end it.
std::string Entry(const std::string& text, const std::string& notes) {
    std::string entry = text.substr(0, 50);
    entry.resize(50, '\0');
    std::string note = notes.substr(0, 200);
    note.resize(200, '\0');
    return entry + note;
}

TEST_F(BookmarkFilesTest, AnAddressBookBecomesWhoIsBookmarks) {
    const std::string fifty(50, 'h');
    const std::string book = Entry("joe@mailhost", "mail") + Entry("Empty", "") +
                             Entry("mailhost", "") + Entry("joe@", "n") + Entry(fifty, "") +
                             std::string(249, 'x');  // a last entry cut short
    std::istringstream in(book);
    db.ImportAddressBook(tree, in, maxIndex);
    EXPECT_TRUE(messages.texts.empty());
    // The folder takes 4 and the four kept entries 5 to 8: "Empty" uses up no number, and the last
    // 249 bytes are one short of an entry and are not imported.
    EXPECT_EQ(maxIndex, 8);
    EXPECT_EQ(Dump(tree),
              "Tarnwick Bookmarks(0,0)\n  Finger(3,2)\n"
              "  Imported Bookmarks(4,0)\n"
              "    " +
                  fifty +
                  "(8,2)\n"
                  "    joe@(7,2)\n"
                  "    joe@mailhost(5,2)\n"
                  "    mailhost(6,2)\n"
                  "  Ping(1,0)\n    local(2,2)\n");
    const std::pair<int, std::string> stored[] = {{5, "WhoIs://mailhost?Query=joe"},
                                                  {6, "WhoIs://mailhost"},
                                                  {7, "WhoIs://joe"},
                                                  {8, "WhoIs://" + fifty}};
    for (const auto& [index, expected] : stored) {
        std::string parameters, notes;
        db.GetBookmarkDetails(index, parameters, notes);
        EXPECT_EQ(parameters, expected);
        if (index == 5) {
            EXPECT_EQ(notes, "mail");
        }
    }
    // During the import the tree is given the entry's whole text, while the record gets the label
    // made from it: item 5 was "joe@mailhost" above and is "mailhost" once loaded again.
    const std::string reloaded = Reloaded();  // the stored labels from now on
    EXPECT_NE(reloaded.find("    joe(7,2)\n    mailhost(5,2)\n    mailhost(6,2)\n"),
              std::string::npos)
        << reloaded;
}

TEST_F(BookmarkFilesTest, AnAddressBookIsReadForAtMost1000Entries) {
    std::string book;
    // Skipped entries count towards the limit though they take no number: "last@host" is entry
    // 1000 and gets Index 5, right after the folder, and "beyond" is entry 1001.
    for (int i = 0; i < 999; ++i) book += Entry("Empty", "");
    book += Entry("last@host", "") + Entry("beyond", "");
    std::istringstream in(book);
    db.ImportAddressBook(tree, in, maxIndex);
    EXPECT_NE(tree.FindItem(5), nullptr);
    EXPECT_EQ(tree.FindItem(5)->label, "last@host");
    EXPECT_EQ(tree.FindItem(6), nullptr);
}

// What is no file is refused before it is opened: a FIFO would keep the import waiting, the
// database held, until something writes to it.
TEST_F(BookmarkFilesTest, WhatIsNoFileIsNotImported) {
    const std::string fifo = folder.Path() + "/pipe.cbm";
    // If the FIFO were not made, its path would not exist and the import would show the shorter
    // message for a file that cannot be opened.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folder.Path(), std::string("/dev/null")}) {
        messages.texts.clear();
        db.ImportBookmarks(tree, path, maxIndex);
        EXPECT_EQ(messages.texts,
                  std::vector<std::string>{"Cannot import " + path + ": it is not a file"});
    }
    // Index 4 would be the import folder, so its absence shows that the refusals left the tree
    // alone.
    EXPECT_EQ(tree.FindItem(4), nullptr);
}

TEST_F(BookmarkFilesTest, FilesThatCannotBeOpened) {
    // The parent folder is missing, so the export cannot create its file. For the imports a path
    // that does not exist passes the check for a regular file and fails at the opening.
    const std::string missing = folder.Path() + "/missing/Bookmark.cbm";
    db.ExportBookmarks(tree, missing);
    db.ImportBookmarks(tree, missing, maxIndex);
    db.ImportAddressBook(tree, missing, maxIndex);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Cannot export to " + missing, "Cannot import " + missing,
                                        "Cannot import " + missing}));
    db.CloseDatabase();
    messages.texts.clear();
    db.ExportBookmarks(tree, folder.Path() + "/x.cbm");  // closed: nothing at all
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/x.cbm"));
    EXPECT_TRUE(messages.texts.empty());
}

// The comparison is case-sensitive, needs the dot, and looks at the end of the path only, so a
// folder named "d.pbk" does not count.
TEST(BookmarkFile, TheAddressBookExtensionIsExactlyPbk) {
    const std::pair<const char*, bool> cases[] = {
        {"/a/book.pbk", true},  {"book.PBK", false}, {"pbk", false},
        {"/d.pbk/book", false}, {"book.cbm", false}, {"x.y.pbk", true},
    };
    for (auto [path, isAddressBook] : cases)
        EXPECT_EQ(IsAddressBookPath(path), isAddressBook) << path;
}

}  // namespace
