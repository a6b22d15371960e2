/*
 * Checks what CTarnwickDB does to its file and to the bookmark tree: the layout of a new database,
 * changes and reloads of bookmarks, damaged files, compaction, and opening by a second program.
 * Most cases use a file system in memory, where a test can read the bytes, plant damage or make a
 * single file operation fail. The last two use real files in a temporary folder, as they depend on
 * file modes and symbolic links. Failures are judged by the collected message texts and by whether
 * the database is still open.
 */
#include "appdb/tarnwick_db.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "appdb/initial_database.h"
#include "appdb/test_database.h"
#include "platform/test_support.h"

using namespace bmtest;
using dbtest::Bytes;

namespace {

// tree and maxIndex stand for what the program keeps between calls: Load fills both, and the
// methods that add items change both.
class TarnwickDBTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        ASSERT_TRUE(db.IsDatabaseOpen());
    }
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
};

TEST_F(TarnwickDBTest, AFreshStartCreatesTheThreeTables) {
    const Bytes file = files.Contents(Path());
    std::vector<std::string> layout;
    for (const CDBTableDef& table : dbtest::TableDefs(file)) {
        std::string line = NameText(table.name) + ":";
        // The fields form a chain through the file: each definition holds the position of the
        // next, and 0 ends it.
        std::uint32_t position = table.firstField;
        while (position != 0) {
            // The span has a fixed size, so the count of 72 given here has to equal
            // kDBFieldDefSize.
            const CDBFieldDef field = CDBFieldDef::Decode(
                std::span<const std::uint8_t, kDBFieldDefSize>(file.data() + position, 72));
            // The "s" marks a scrambled field. In the expected layout only the Password has it.
            line += " " + NameText(field.name) + "/" + std::to_string(field.length) +
                    (field.flags & kDBFieldScrambled ? "s" : "");
            position = field.next;
        }
        EXPECT_EQ(table.recordCount, 0u);
        layout.push_back(line);
    }
    EXPECT_EQ(layout, (std::vector<std::string>{
                          "Bookmark: Index/4 Parent/4 Type/4 Label/255 Parameters/1000 Notes/1000",
                          "MailAccount: Account/255 Host/255 Port/4 Username/255 Password/255s "
                          "MailBoxMessages/4 MailBoxSize/4 MailBoxMessagesConfirmed/4 "
                          "MailBoxSizeConfirmed/4 Security/4",
                          "RAS: Account/255 Connection/255"}));
    EXPECT_EQ(Load(tree, maxIndex), "Tarnwick Bookmarks(0,0)\n");  // the root, even when empty
}

TEST_F(TarnwickDBTest, BookmarkChangesSurviveARestart) {
    Load(tree, maxIndex);
    // New items are placed by the selection, so the root is selected before the first folder is
    // made.
    tree.Select(tree.Root());
    db.NewBookmarkFolder(tree, maxIndex);
    EXPECT_EQ(Dump(tree), "Tarnwick Bookmarks(0,1)\n  New Folder(1,0)*e\n");
    db.RenameBookmark(1, "Ping");
    db.NewBookmark(tree, "Ping://a?Timeout=5", maxIndex);  // inside the selected folder
    db.NewBookmark(tree, "Ping://b", maxIndex);            // next to the selected bookmark
    // Back to the root; otherwise the second folder would not land beside the first.
    tree.Select(tree.Root());
    db.NewBookmarkFolder(tree, maxIndex);
    db.RenameBookmark(4, "Time");
    db.RenameBookmark(3, "b host");
    // Items 2 and 3 were both made inside folder 1. This puts 3 under folder 4, which the reload
    // below must show.
    db.MoveBookmark(3, 4);
    db.UpdateBookmark(2, "Ping://a2", "notes of a");
    EXPECT_EQ(maxIndex, 4);

    // The file must be closed first, because a second CTarnwickDB cannot open it while it is in
    // use.
    CMemoryDatabase::db.CloseDatabase();
    CTarnwickDB again(files, kFolder);
    again.OpenDatabase();
    // A new tree, so that everything in it comes from the file.
    CBookmarkTree loaded;
    std::int32_t loadedMax = 0;
    again.LoadBookmarks(loaded, loadedMax);
    EXPECT_EQ(Dump(loaded),
              "Tarnwick Bookmarks(0,0)\n"
              "  Ping(1,0)\n"
              "    New Bookmark(2,2)\n"
              "  Time(4,0)\n"
              "    b host(3,2)\n");
    EXPECT_EQ(loadedMax, 4);
    std::string parameters, notes;
    again.GetBookmarkDetails(2, parameters, notes);
    EXPECT_EQ(parameters, "Ping://a2");
    EXPECT_EQ(notes, "notes of a");
    // Index 99 has no record, and the caller's text must then stay as it was.
    std::string unchanged = "kept";
    again.GetBookmarkParameters(99, unchanged);
    EXPECT_EQ(unchanged, "kept");
    EXPECT_TRUE(again.IsBookmarkFolder(4));
    EXPECT_FALSE(again.IsBookmarkFolder(3));
    EXPECT_FALSE(again.IsBookmarkFolder(0));  // the root has no record
    EXPECT_FALSE(again.MoveBookmark(99, 1));

    loaded.Select(loaded.FindItem(1));
    again.DeleteBookmark(loaded);  // a folder that holds items stays
    EXPECT_NE(loaded.FindItem(1), nullptr);
    // Item 3 is the only one in folder 4, so after the delete that folder is empty and must show
    // as closed.
    loaded.Select(loaded.FindItem(3));
    again.DeleteBookmark(loaded);
    EXPECT_EQ(loaded.FindItem(3), nullptr);
    EXPECT_EQ(loaded.FindItem(4)->image, CBookmarkTree::kClosedFolder);
    // Loaded once more, since the checks above saw only the tree in memory and not the records.
    CBookmarkTree third;
    std::int32_t thirdMax = 0;
    again.LoadBookmarks(third, thirdMax);
    EXPECT_EQ(Dump(third),
              "Tarnwick Bookmarks(0,0)\n  Ping(1,0)\n    New Bookmark(2,2)\n  Time(4,0)\n");
    EXPECT_TRUE(messages.texts.empty());
}

// Loading selects nothing. The new folder is then refused, and no index is used up for it.
TEST_F(TarnwickDBTest, NewItemsNeedASelection) {
    Load(tree, maxIndex);
    db.NewBookmarkFolder(tree, maxIndex);
    EXPECT_EQ(Dump(tree), "Tarnwick Bookmarks(0,0)\n");
    EXPECT_EQ(maxIndex, 0);
}

TEST_F(TarnwickDBTest, LoadingPlacesItemsWhateverTheRecordOrder) {
    struct CCase {
        const char* what;
        std::vector<std::tuple<int, int, int, const char*>> records;  // index, parent, type, label
        std::string tree;
        std::vector<std::string> messages;
        bool stillOpen;
    };
    const std::string corrupted =
        " while loading bookmarks, the Tarnwick database is possibly corrupted!";
    // In the first case "b" comes before its parent "inner", which comes before its own parent
    // "outer", so items cannot be placed in one pass in file order. The broken cases expect number
    // 5 for a parent that is a bookmark, 3 for a missing parent and 4 for a circle, an item that
    // is its own parent included. Each of them closes the database.
    const CCase cases[] = {
        {"parent later in the file",
         {{3, 2, 2, "b"}, {2, 1, 1, "inner"}, {1, 0, 1, "outer"}, {4, 0, 2, "a"}},
         "Tarnwick Bookmarks(0,0)\n  a(4,2)\n  outer(1,0)\n    inner(2,0)\n      b(3,2)\n",
         {},
         true},
        {"sorted without regard to case",
         {{1, 0, 2, "b"}, {2, 0, 2, "A"}, {3, 0, 2, "a"}},
         "Tarnwick Bookmarks(0,0)\n  A(2,2)\n  a(3,2)\n  b(1,2)\n",
         {},
         true},
        {"a second record of an index is skipped",
         {{1, 0, 1, "one"}, {1, 0, 1, "again"}},
         "Tarnwick Bookmarks(0,0)\n  one(1,0)\n",
         {},
         true},
        {"parent is a bookmark",
         {{2, 1, 2, "b"}, {1, 0, 2, "not a folder"}},
         "Tarnwick Bookmarks(0,0)\n",
         {"Internal Error (5)" + corrupted},
         false},
        {"parent has no record",
         {{1, 0, 2, "a"}, {2, 7, 2, "b"}},
         "Tarnwick Bookmarks(0,0)\n  a(1,2)\n",
         {"Internal Error (3)" + corrupted},
         false},
        {"parents in a circle",
         {{1, 2, 1, "x"}, {2, 1, 1, "y"}},
         "Tarnwick Bookmarks(0,0)\n",
         {"Internal Error (4)" + corrupted},
         false},
        {"own parent",
         {{1, 1, 1, "x"}},
         "Tarnwick Bookmarks(0,0)\n",
         {"Internal Error (4)" + corrupted},
         false},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The broken cases leave the database closed, so each case begins with a new one.
        Reset();
        for (auto [index, parent, type, label] : test.records)
            AddRecord(index, parent, type, label);
        // Cleared after the records are added, so only messages from loading are compared.
        messages.texts.clear();
        EXPECT_EQ(Load(tree, maxIndex), test.tree);
        EXPECT_EQ(messages.texts, test.messages);
        EXPECT_EQ(db.IsDatabaseOpen(), test.stillOpen);
    }
}

TEST_F(TarnwickDBTest, ADeepChainOfFoldersLoads) {
    // Deep enough to show trouble in a loader that works level by level or by recursion.
    const int depth = 3000;
    for (int i = depth; i >= 1; --i) AddRecord(i, i - 1, 1, "f");  // every parent comes later
    Load(tree, maxIndex);
    // 3000 folders and the root make 3001 items.
    EXPECT_EQ(tree.Count(), depth + 1u);
    EXPECT_EQ(tree.FindItem(depth)->parent, tree.FindItem(depth - 1));
    EXPECT_EQ(maxIndex, depth);
}

TEST_F(TarnwickDBTest, ADamagedTableShowsItsErrorAndClosesTheDatabase) {
    AddRecord(1, 0, 2, "a");
    AddRecord(2, 0, 2, "b");
    // The file is closed while its bytes are changed, and the damage is met after the next open.
    db.CloseDatabase();
    Bytes file = files.Contents(Path());
    const CDBTableDef bookmark = dbtest::TableDefs(file)[0];
    // The first record now names itself as the next one, so record 2 can no longer be reached.
    PutU32(file, bookmark.firstRecord + kRecordNext, bookmark.firstRecord);  // a loop
    files.SetContents(Path(), file);
    db.OpenDatabase();
    // What was read before the error stays in the tree: "a" appears once and "b" not at all.
    EXPECT_EQ(Load(tree, maxIndex), "Tarnwick Bookmarks(0,0)\n  a(1,2)\n");
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Database is corrupted! (DBERROR_DBCORRUPTED)"});
    EXPECT_FALSE(db.IsDatabaseOpen());
    std::string parameters = "kept";
    db.GetBookmarkParameters(1, parameters);  // closed: does nothing
    EXPECT_EQ(parameters, "kept");
}

TEST_F(TarnwickDBTest, CompactionKeepsThePreviousFile) {
    AddRecord(1, 0, 1, "folder");
    // Deleted below, so that the file holds a record which compaction can leave out.
    AddRecord(2, 1, 2, "gone");
    AddRecord(3, 1, 2, "kept", "Ping://x");
    Load(tree, maxIndex);
    tree.Select(tree.FindItem(2));
    db.DeleteBookmark(tree);
    // Taken after the delete, because the backup must equal the file as it was just before
    // compaction.
    const Bytes before = files.Contents(Path());
    db.CompactDatabase();
    EXPECT_TRUE(db.IsDatabaseOpen());
    EXPECT_EQ(files.Contents(db.PathOf(CTarnwickDB::kBackupName)), before);
    EXPECT_FALSE(files.Exists(db.PathOf(CTarnwickDB::kCompactedName)));
    const Bytes after = files.Contents(Path());
    // An empty database and two records of 2288 bytes each: the folder and "kept". The deleted
    // record takes no room any more.
    EXPECT_EQ(after.size(), BuildDatabaseImage(TarnwickTables()).size() + 2 * 2288);
    // The remaining items keep their indexes, so 3 does not become 2.
    EXPECT_EQ(Load(tree, maxIndex), "Tarnwick Bookmarks(0,0)\n  folder(1,0)\n    kept(3,2)\n");

    db.CompactDatabase();  // only the latest previous file is kept
    EXPECT_EQ(files.Contents(db.PathOf(CTarnwickDB::kBackupName)), after);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(TarnwickDBTest, CompactionFailures) {
    const std::string backup = db.PathOf(CTarnwickDB::kBackupName);
    const std::string database = Path();
    const std::string compacted = db.PathOf(CTarnwickDB::kCompactedName);
    const std::string previous = db.PathOf(CTarnwickDB::kPreviousName);
    // Cannot be mistaken for a database, so it is easy to see whether the old backup is still
    // there.
    const Bytes oldBackup = {1, 2, 3};
    files.SetContents(backup, oldBackup);
    struct CCase {
        const char* what;
        std::function<void()> arm;
        std::string message;
        bool compacted;  // the copy took the database's place
    };
    // The cases follow the steps of a compaction: write the copy, give the database file a second
    // name, rename the copy over the database, then rename the second name to the backup. A
    // failure in the last step comes too late to undo the others, so there the compacted file is
    // already in use although a message appears.
    const CCase cases[] = {
        {"compaction", [&] { files.FailOpenOf(compacted, kFileCauseAccessDenied); },
         "Cannot open database (DBERROR_CANNOTOPEN)", false},
        {"keeping the previous file", [&] { files.FailLinkOf(database, 1); },
         "Internal Error: (5, 1, /mem/Tarnwick.db, /mem/Tarnwick.db1.new)", false},
        {"putting the new file in place", [&] { files.FailRenameOf(compacted, 28); },
         "Internal Error: (13, 28, /mem/Tarnwick.dbc, /mem/Tarnwick.db)", false},
        {"making the previous file the backup", [&] { files.FailRenameOf(previous, 28); },
         "Internal Error: (13, 28, /mem/Tarnwick.db1.new, /mem/Tarnwick.db1)", true},
        {"a second name left by a kill", [&] { files.SetContents(previous, {9}); }, "", true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        db.OpenDatabase();
        AddRecord(1, 0, 1, "folder");
        messages.texts.clear();
        const Bytes before = files.Contents(database);
        // Armed after the record is added and the bytes are taken, so the fault meets only the
        // compaction.
        test.arm();
        db.CompactDatabase();
        // Lifted at once, so that the checks and the next case work with a file system that does
        // not fail.
        files.ClearFaults();
        EXPECT_EQ(messages.texts, test.message.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{test.message});
        // Whatever step failed, the user goes on with an open database.
        EXPECT_TRUE(db.IsDatabaseOpen());
        EXPECT_FALSE(files.Exists(compacted));  // no copy is left behind
        EXPECT_FALSE(files.Exists(previous));
        EXPECT_TRUE(files.Exists(database));
        // The old backup stays unless the previous file, a file of its own, took its place.
        if (test.compacted && test.message.empty()) {
            EXPECT_EQ(files.Contents(backup), before);
            db.DeleteBookmark(tree);
            // The previous file was kept through a second name for the same file. A change to the
            // live database shows whether the two are really separate by now.
            AddRecord(2, 0, 1, "later");
            EXPECT_EQ(files.Contents(backup), before) << "the backup is not the live file";
            // Puts the old backup back for any case that follows.
            files.SetContents(backup, oldBackup);
        } else {
            EXPECT_EQ(files.Contents(backup), oldBackup);
        }
        // A failure before the copy took its place must leave the database byte for byte as it
        // was.
        EXPECT_EQ(files.Contents(database) == before, !test.compacted);
    }
}

// A damaged field name hides a field the program reads, and a damaged flag leaves the passwords
// unscrambled: such a file is refused as damaged. A file made before "Security" was added opens.
TEST(TarnwickDBFields, ATableWithoutAFieldThatIsReadIsRefused) {
    // One sound database image, made once; each case damages a copy of it.
    const Bytes made = [] {
        CMemoryDatabase memory;
        memory.db.OpenDatabase();
        memory.db.CloseDatabase();
        return memory.files.Contents(memory.Path());
    }();
    // Gives the position of a field's definition in the file, or 0 if there is none, by following
    // the chain of fields in the named table.
    auto fieldAt = [&](std::string_view table, std::string_view field) -> std::size_t {
        for (const CDBTableDef& def : dbtest::TableDefs(made)) {
            if (NameText(def.name) != table) continue;
            for (std::uint32_t at = def.firstField; at != 0;
                 at = GetU32(std::span(made).subspan(at), kRecordNext)) {
                if (NameText(CDBFieldDef::Decode(std::span<const std::uint8_t, kDBFieldDefSize>(
                                                      made.data() + at, kDBFieldDefSize))
                                 .name) == field) {
                    return at;
                }
            }
        }
        return 0;
    };
    struct CCase {
        const char* what;
        std::size_t at;
        std::uint8_t flip;
        bool opens;
    };
    // The first, third and fourth cases change a character of a field's name, so the field is no
    // longer found under it. The second changes the flag that marks the password as scrambled.
    // Only the missing Security field is accepted, since older files do not have it.
    const CCase cases[] = {
        {"a Label name", fieldAt("Bookmark", "Label") + 17, 0x20, false},
        {"a Password no longer scrambled", fieldAt("MailAccount", "Password") + 67, 0x01, false},
        {"an Account name of RAS", fieldAt("RAS", "Account") + 18, 0x01, false},
        {"no Security field (an older file)", fieldAt("MailAccount", "Security") + 17, 0x20,
         true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_GT(test.at, 17u);
        Bytes damaged = made;
        // The exclusive or changes just the chosen bit and leaves the rest of the file sound.
        damaged[test.at] ^= test.flip;
        CMemoryDatabase memory;
        memory.files.SetContents(memory.Path(), damaged);
        memory.db.OpenDatabase();
        EXPECT_EQ(memory.db.IsDatabaseOpen(), test.opens);
        EXPECT_EQ(memory.messages.texts,
                  test.opens ? std::vector<std::string>{}
                             : std::vector<std::string>{"Database is corrupted! (DBERROR_DBCORRUPTED)"});
    }
}

TEST_F(TarnwickDBTest, ASecondProgramCannotOpenTheDatabase) {
    // Uses the same files and folder while the database opened by SetUp is still open.
    CTarnwickDB second(files, kFolder);
    second.OpenDatabase();
    EXPECT_FALSE(second.IsDatabaseOpen());
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Cannot open database (DBERROR_CANNOTOPEN): Tarnwick.db is "
                                       "in use by another Tarnwick"});
}

TEST(TarnwickDBFiles, TheDatabaseAndItsBackupArePrivate) {
    platform::CTempFolder folder("tarnwick-appdb-");
    CTarnwickDB db(PosixDBFileSystem(), folder.Path() + "/");
    db.OpenDatabase();
    ASSERT_TRUE(db.IsDatabaseOpen());
    db.AddMailAccount({"home", "pop.example", 110, "joe", "Secret-Pass"});
    // Compaction puts a new file in place of the database and makes a backup, so the modes of both
    // are checked after it.
    db.CompactDatabase();
    ASSERT_TRUE(db.IsDatabaseOpen());
    for (const char* name : {CTarnwickDB::kFileName, CTarnwickDB::kBackupName}) {
        struct stat status;
        ASSERT_EQ(stat(db.PathOf(name).c_str(), &status), 0) << name;
        // The mask removes the file type bits. 0600 lets only the owner read and write, which
        // matters because both files hold mail accounts.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    CMailAccount account;
    db.GetMailAccount("home", account);
    // The password must still unscramble after the record was copied by compaction.
    EXPECT_EQ(account.password, "Secret-Pass");
}

TEST(TarnwickDBFiles, ACompactionFollowsASymbolicLink) {
    platform::CTempFolder folder("tarnwick-appdb-link-");
    const std::string elsewhere = folder.Path() + "/elsewhere";
    ASSERT_TRUE(std::filesystem::create_directory(elsewhere));
    CTarnwickDB db(PosixDBFileSystem(), folder.Path() + "/");
    db.OpenDatabase();
    db.AddMailAccount({"home", "pop.example", 110, "joe", "Secret-Pass"});
    // Closed before the file is moved away under it.
    db.CloseDatabase();
    const std::string real = elsewhere + "/" + CTarnwickDB::kFileName;
    // The real file goes to the other folder, and a link takes its old place.
    std::filesystem::rename(db.PathOf(CTarnwickDB::kFileName), real);
    std::filesystem::create_symlink(real, db.PathOf(CTarnwickDB::kFileName));
    const std::string before = platform::ReadWholeFile(real);
    // Called on a closed database, which must be open afterwards.
    db.CompactDatabase();
    ASSERT_TRUE(db.IsDatabaseOpen());
    // Renaming the copy over the link itself would leave a plain file here and the real database
    // out of date.
    EXPECT_TRUE(std::filesystem::is_symlink(db.PathOf(CTarnwickDB::kFileName)));
    // The backup belongs beside the real file, not beside the link.
    EXPECT_EQ(platform::ReadWholeFile(elsewhere + "/" + CTarnwickDB::kBackupName), before);
    // Written after the compaction and read by a second object, which shows that the path through
    // the link still leads to the live database.
    db.AddMailAccount({"work", "pop.example", 110, "ann", "Other"});
    db.CloseDatabase();
    CTarnwickDB again(PosixDBFileSystem(), folder.Path() + "/");
    again.OpenDatabase();
    CMailAccount account;
    again.GetMailAccount("work", account);
    EXPECT_EQ(account.password, "Other");
}

}  // namespace
