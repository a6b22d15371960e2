// The application database when the program dies in the middle of a compaction or an
// import (a kill struck after every number of file changes in turn, through the in-memory
// file system), when a compaction fails for a full disk, and at a start that finds no
// Tarnwick.db but what a compaction leaves.
#include <gtest/gtest.h>

#include <sstream>

#include "appdb/initial_database.h"
#include "appdb/tarnwick_db.h"
#include "appdb/test_database.h"

using namespace bmtest;
using dbtest::Bytes;

namespace {

using CFiles = std::map<std::string, Bytes>;

// A database with a folder, two bookmarks and a deleted one, and a mail account.
CFiles StartingFiles() {
    CMemoryDatabase made;
    made.db.OpenDatabase();
    made.AddRecord(1, 0, 1, "folder");
    made.AddRecord(2, 1, 2, "gone");
    made.AddRecord(3, 1, 2, "kept", "Ping://x");
    made.AddRecord(4, 0, 2, "top", "Finger://y");
    made.db.AddMailAccount({"home", "pop.home", 110, "joe", "secret"});
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    made.Load(tree, maxIndex);
    tree.Select(tree.FindItem(2));
    made.db.DeleteBookmark(tree);
    made.db.CloseDatabase();
    return made.files.Files();
}

// What a start on these files shows: the tree, the mail accounts and the messages.
struct CStart {
    std::string tree;
    std::vector<std::string> accounts;
    std::vector<std::string> messages;
    bool open = false;
};

CStart StartOn(const CFiles& files) {
    CMemoryDatabase next;
    for (const auto& [name, bytes] : files) next.files.SetContents(name, bytes);
    next.db.OpenDatabase();
    CStart start;
    start.open = next.db.IsDatabaseOpen();
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    if (start.open) {
        start.tree = next.Load(tree, maxIndex);
        next.db.ListMailAccounts(start.accounts);
    }
    start.messages = next.messages.texts;
    return start;
}

const std::string kTree =
    "Tarnwick Bookmarks(0,0)\n  folder(1,0)\n    kept(3,2)\n  top(4,2)\n";

TEST(TarnwickDBCrash, AKillAtEveryStepOfACompactionLosesNothing) {
    const CFiles start = StartingFiles();
    int steps = 0;
    for (int kill = 0;; ++kill) {
        SCOPED_TRACE(kill);
        CMemoryDatabase running;
        for (const auto& [name, bytes] : start) running.files.SetContents(name, bytes);
        running.files.SetContents(running.db.PathOf(CTarnwickDB::kBackupName), {1, 2, 3});
        running.db.OpenDatabase();
        running.files.KillAfter(kill);
        running.db.CompactDatabase();
        if (!running.files.Killed()) {
            steps = kill;
            EXPECT_TRUE(running.messages.texts.empty());
            break;
        }
        // Until the copy is in its place the file stays held, so that no other program
        // can write to it and lose what it wrote.
        EXPECT_EQ(running.files.OpenAtKill().count(running.Path()), 1u);
        const CStart next = StartOn(running.files.Files());
        EXPECT_TRUE(next.open);
        EXPECT_EQ(next.tree, kTree);
        EXPECT_EQ(next.accounts, std::vector<std::string>{"home"});
        EXPECT_TRUE(next.messages.empty()) << next.messages.front();
    }
    EXPECT_GT(steps, 5);  // the copy, its sync, the old backup, the new one, the rename
}

TEST(TarnwickDBCrash, AKillDuringAnImportLeavesTheDatabaseAsItWasOrImportsAll) {
    const CFiles start = StartingFiles();
    std::string file = Texts({"Tarnwick Bookmarks", "1"});
    for (int i = 1; i <= 40; ++i) {
        file += Texts({std::to_string(i), "0", "2", "b" + std::to_string(i), "Ping://h", ""});
    }
    // kill < 0: the import runs to its end.
    auto run = [&](int kill, std::string& tree, bool& killed, int& flushes) {
        CMemoryDatabase running;
        for (const auto& [name, bytes] : start) running.files.SetContents(name, bytes);
        running.db.OpenDatabase();
        CBookmarkTree shown;
        std::int32_t maxIndex = 0;
        running.Load(shown, maxIndex);
        const int before = running.files.Flushes();
        running.files.KillAfter(kill);
        std::istringstream in(file);
        running.db.ImportBookmarks(shown, in, maxIndex);
        killed = running.files.Killed();
        flushes = running.files.Flushes() - before;
        const CStart next = StartOn(running.files.Files());
        EXPECT_TRUE(next.open);
        EXPECT_TRUE(next.messages.empty()) << next.messages.front();
        tree = next.tree;
        if (!killed) {
            EXPECT_EQ(tree, Dump(shown));
        }
    };
    std::string complete;
    bool killed = false;
    int flushes = 0;
    run(-1, complete, killed, flushes);
    // One sync for the records, one for the definition that makes them part of the table.
    EXPECT_EQ(flushes, 2);
    EXPECT_NE(complete.find("  Imported Bookmarks(5,0)\n    b1(6,2)\n"), std::string::npos);
    EXPECT_NE(complete.find("b40(45,2)"), std::string::npos);
    for (int kill = 0; killed || kill == 0; ++kill) {
        SCOPED_TRACE(kill);
        std::string tree;
        run(kill, tree, killed, flushes);
        EXPECT_TRUE(tree == kTree || tree == complete) << tree;
    }
}

TEST(TarnwickDBCrash, ACompactionThatFailsForAFullDiskLeavesNoCopy) {
    const CFiles start = StartingFiles();
    for (int writes = 0; writes < 6; ++writes) {
        SCOPED_TRACE(writes);
        CMemoryDatabase running;
        for (const auto& [name, bytes] : start) running.files.SetContents(name, bytes);
        running.db.OpenDatabase();
        running.files.FailWriteAfter(writes);
        running.db.CompactDatabase();
        running.files.ClearFaults();
        EXPECT_EQ(running.messages.texts.front(), "Fatal Database Error (13)");
        EXPECT_FALSE(running.files.Exists(running.db.PathOf(CTarnwickDB::kCompactedName)));
        EXPECT_FALSE(running.files.Exists(running.db.PathOf(CTarnwickDB::kBackupName)));
        EXPECT_TRUE(running.db.IsDatabaseOpen());
        CBookmarkTree tree;
        std::int32_t maxIndex = 0;
        EXPECT_EQ(running.Load(tree, maxIndex), kTree);
    }
}

TEST(TarnwickDBCrash, AStartWithoutTheDatabaseButWithWhatACompactionLeaves) {
    const CFiles start = StartingFiles();
    const std::string database = std::string(kFolder) + CTarnwickDB::kFileName;
    const std::string backup = std::string(kFolder) + CTarnwickDB::kBackupName;
    const std::string compacted = std::string(kFolder) + CTarnwickDB::kCompactedName;
    Bytes cutCopy = start.at(database);
    std::fill(cutCopy.begin(), cutCopy.begin() + kDBHeaderSize, 0);  // no header yet
    const std::string kRecovered =
        "Tarnwick.db was missing; it was made again from the complete compacted copy "
        "Tarnwick.dbc";
    const std::string kBackupThere =
        "Tarnwick.db is missing, but its backup Tarnwick.db1 is there: the database stays "
        "closed. Rename Tarnwick.db1 to Tarnwick.db to use the backup, or remove it to start "
        "with an empty database";
    const std::string kCutCopy =
        "Tarnwick.db is missing, and Tarnwick.dbc is an incomplete compacted copy: the "
        "database stays closed. Remove Tarnwick.dbc to start with an empty database";
    struct CCase {
        const char* what;
        CFiles files;
        bool open;
        std::string tree;
        std::vector<std::string> messages;
    };
    const CCase cases[] = {
        {"nothing: a new, empty database", {}, true, "Tarnwick Bookmarks(0,0)\n", {}},
        {"a complete copy", {{compacted, start.at(database)}}, true, kTree, {kRecovered}},
        {"a complete copy and the backup",
         {{compacted, start.at(database)}, {backup, start.at(database)}},
         true,
         kTree,
         {kRecovered}},
        {"the backup only", {{backup, start.at(database)}}, false, "", {kBackupThere}},
        {"a copy cut short", {{compacted, cutCopy}}, false, "", {kCutCopy}},
        {"a copy cut short and the backup",
         {{compacted, cutCopy}, {backup, start.at(database)}},
         false,
         "",
         {kBackupThere}},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        const CStart next = StartOn(test.files);
        EXPECT_EQ(next.open, test.open);
        EXPECT_EQ(next.tree, test.tree);
        EXPECT_EQ(next.messages, test.messages);
    }
    // A complete copy beside the database is what a kill left in a compaction: older than the
    // database, which is written later. It is removed once the database is held, so that it can
    // never be taken for the database.
    CMemoryDatabase later;
    for (const auto& [name, bytes] : start) later.files.SetContents(name, bytes);
    later.files.SetContents(compacted, BuildDatabaseImage(TarnwickTables()));
    later.db.OpenDatabase();
    EXPECT_TRUE(later.db.IsDatabaseOpen());
    EXPECT_FALSE(later.files.Exists(compacted));
    EXPECT_TRUE(later.messages.texts.empty());

    // A database that stays closed makes no file: the next start still finds the backup alone.
    CMemoryDatabase refused;
    refused.files.SetContents(backup, start.at(database));
    refused.db.OpenDatabase();
    refused.db.CompactDatabase();
    EXPECT_FALSE(refused.files.Exists(database));
    EXPECT_EQ(refused.files.Contents(backup), start.at(database));
}

}  // namespace
