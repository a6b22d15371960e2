// Test aids for the bookmark tree and the application database: a tree as
// indented text, and a database held in memory with records written directly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "appdb/initial_database.h"
#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_tree.h"
#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

namespace bmtest {

// One line per item in pre-order: two blanks per level, the label, then
// "(data,image)"; "*" marks the selection and "e" the item being edited.
inline std::string Dump(const CBookmarkTree& tree) {
    std::string text;
    tree.ForEach([&](const CBookmarkItem& item) {
        for (const CBookmarkItem* up = item.parent; up; up = up->parent) text += "  ";
        text +=
            item.label + "(" + std::to_string(item.data) + "," + std::to_string(item.image) + ")";
        if (tree.Selected() == &item) text += "*";
        if (tree.EditedItem() == &item) text += "e";
        text += "\n";
    });
    return text;
}

inline constexpr char kFolder[] = "/mem/";

// Texts each followed by its zero byte, as a bookmarks file holds them.
inline std::string Texts(std::initializer_list<std::string_view> texts) {
    std::string bytes;
    for (std::string_view text : texts) {
        bytes.append(text);
        bytes.push_back('\0');
    }
    return bytes;
}

// A bookmarks file as the export writes it, in pre-order of the sorted tree:
// the bookmark "Finger" (3) and the folder "Ping" (1) holding "local" (2).
inline const std::string kSampleBookmarks =
    Texts({"Tarnwick Bookmarks", "1"}) +
    Texts({"3", "0", "2", "Finger", "Finger://host?Query=x", ""}) +
    Texts({"1", "0", "1", "Ping", "", ""}) +
    Texts({"2", "1", "2", "local", "Ping://127.0.0.1?Timeout=5", "note"});

// The export after kSampleBookmarks was imported into an empty database: all of
// it in "Imported Bookmarks" (1), each index raised by 1.
inline const std::string kSampleImported =
    Texts({"Tarnwick Bookmarks", "1"}) + Texts({"1", "0", "1", "Imported Bookmarks", "", ""}) +
    Texts({"4", "1", "2", "Finger", "Finger://host?Query=x", ""}) +
    Texts({"2", "1", "1", "Ping", "", ""}) +
    Texts({"3", "2", "2", "local", "Ping://127.0.0.1?Timeout=5", "note"});

// A CTarnwickDB on an in-memory folder.
struct CMemoryDatabase {
    CMemoryDBFileSystem files;
    CTarnwickDB db{files, kFolder};
    dbtest::CMessageLog messages;

    std::string Path() const { return std::string(kFolder) + CTarnwickDB::kFileName; }

    // Starts again with a new, empty database file, open.
    void Reset() {
        db.CloseDatabase();
        files.SetContents(Path(), BuildDatabaseImage(TarnwickTables()));
        db.OpenDatabase();
    }

    // Appends a "Bookmark" record as it is given, in file order; false when
    // that failed.
    bool AddRecord(std::int32_t index, std::int32_t parent, std::int32_t type,
                   const std::string& label, const std::string& parameters = "",
                   const std::string& notes = "") {
        CDBTable table;
        return table.Open(db, "Bookmark") == DBOK &&
               CTarnwickDB::AppendBookmarkRecord(
                   table, {index, parent, type, label, parameters, notes}) == DBOK;
    }

    // Loads a fresh tree; its max index goes to maxIndex.
    std::string Load(CBookmarkTree& tree, std::int32_t& maxIndex) {
        tree.DeleteAllItems();
        maxIndex = 0;
        db.LoadBookmarks(tree, maxIndex);
        return Dump(tree);
    }
};

// Imports a file of any content (an address book when addressBook is set) into
// a database that holds a few bookmarks already, and checks what must hold for
// every file: at most one message of failure, and only the import's own, and
// at most the note of texts that were cut; every new item
// lies in "Imported Bookmarks" with an index above the old ones; tree labels fit
// their 1024-byte buffer; a folder in the tree is a folder in the database
// (Type is only ever 1 or 2); and loading the database again gives the same
// items. Returns what went
// wrong, or "".
inline std::string CheckImport(const std::string& bytes, bool addressBook) {
    static const dbtest::Bytes start = [] {
        CMemoryDatabase made;
        made.db.OpenDatabase();
        made.AddRecord(1, 0, 1, "Ping");
        made.AddRecord(2, 1, 2, "local", "Ping://127.0.0.1");
        made.db.CloseDatabase();
        return made.files.Contents(made.Path());
    }();
    CMemoryDatabase memory;
    memory.files.SetContents(memory.Path(), start);
    memory.db.OpenDatabase();
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    memory.Load(tree, maxIndex);
    std::istringstream in(bytes);
    if (addressBook) {
        memory.db.ImportAddressBook(tree, in, maxIndex);
    } else {
        memory.db.ImportBookmarks(tree, in, maxIndex);
    }
    const std::vector<std::string>& messages = memory.messages.texts;
    int failures = 0;
    for (const std::string& message : messages) {
        const bool cut = message.find(" longer than the database keeps and cut to fit") !=
                         std::string::npos;
        if (!cut && message != "This is not a valid Tarnwick Bookmarks file!" &&
            message != "This Bookmarks file is corrupted, aborting import!" &&
            message.rfind("Cannot import: the bookmark Index would pass 2147483647", 0) != 0) {
            return "message " + message;
        }
        if (!cut) ++failures;
    }
    if (failures > 1 || messages.size() > 2) return "more than one message";
    const std::size_t shownMessages = messages.size();
    const CBookmarkItem* imported = tree.FindItem(3);
    std::multiset<std::int32_t> all;
    tree.ForEach([&](const CBookmarkItem& item) { all.insert(item.data); });
    std::string failure;
    tree.ForEach([&](const CBookmarkItem& item) {
        if (item.label.size() > 1023) failure = "a label longer than its buffer";
        if (item.data > maxIndex) failure = "an index above the max index";
        if (item.data > 2 && (!imported || !CBookmarkTree::IsInBranch(&item, imported))) {
            failure = "outside the folder";
        }
    });
    if (!failure.empty()) return failure;
    // The stored Type shows in the image of the item loaded again; a file may
    // give one index twice, and the database then answers for the first.
    CBookmarkTree reloaded;
    std::int32_t reloadedMax = 0;
    memory.db.LoadBookmarks(reloaded, reloadedMax);
    if (messages.size() != shownMessages) return "loading again complained";
    std::multiset<std::int32_t> stored;
    reloaded.ForEach([&](const CBookmarkItem& item) {
        stored.insert(item.data);
        if (all.count(item.data) == 1 && tree.FindItem(item.data)->image != item.image) {
            failure = "a folder that is none";
        }
    });
    if (!failure.empty()) return failure;
    if (std::set<std::int32_t>(all.begin(), all.end()) !=
            std::set<std::int32_t>(stored.begin(), stored.end()) ||
        reloadedMax != maxIndex) {
        return "the database holds other items";
    }
    return "";
}

}  // namespace bmtest
