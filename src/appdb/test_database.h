// Test aids for the application database: a database held in memory with records written
// directly, and the check that every bookmark import must pass.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "appdb/initial_database.h"
#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_file.h"
#include "bookmarks/bookmark_test_aids.h"
#include "foundation/utf8_cut.h"
#include "recorddb/db_test_image.h"
#include "recorddb/memory_db_file_system.h"

namespace bmtest {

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

// The texts of a file's items by the Index they get in a database whose highest Index is 2:
// read as the formats give them, the first record of an Index counting.
struct CFileTexts {
    std::string label, parameters, notes;
};

inline std::map<std::int32_t, CFileTexts> FileTexts(const std::string& bytes, bool addressBook) {
    std::map<std::int32_t, CFileTexts> texts;
    std::istringstream in(bytes);
    if (addressBook) {
        std::int32_t index = 3;  // the folder
        CAddressBookEntry entry;
        for (int n = 0; n < kAddressBookEntries && ReadAddressBookEntry(in, entry); ++n) {
            if (entry.text == "Empty") continue;
            CFileTexts& item = texts[++index];
            AddressBookBookmark(entry.text, item.label, item.parameters);
            item.notes = entry.notes;
        }
        return texts;
    }
    CBookmarkFileReader reader(in);
    std::string mark, version;
    reader.ReadText(mark);
    reader.ReadText(version);
    for (;;) {
        std::string index, parent, type;
        CFileTexts item;
        if (!reader.ReadText(index) || !reader.ReadText(parent) || !reader.ReadText(type) ||
            !reader.ReadText(item.label) || !reader.ReadText(item.parameters) ||
            !reader.ReadText(item.notes) || !IsDecimalText(index) || index.size() > 9 ||
            std::stoi(index) == 0) {
            return texts;  // the import stops there too
        }
        texts.emplace(3 + std::stoi(index), std::move(item));
    }
}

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
            message != "This Bookmarks file ends inside a record (it was cut short), aborting "
                       "import!" &&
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
    // Each stored text is the file's, cut between characters to its field.
    const std::map<std::int32_t, CFileTexts> texts = FileTexts(bytes, addressBook);
    for (const auto& [index, expected] : texts) {
        const CBookmarkItem* item = reloaded.FindItem(index);
        if (item == nullptr) continue;  // after the end of what was imported
        std::string parameters, notes;
        memory.db.GetBookmarkDetails(index, parameters, notes);
        if (item->label != CutAtCharacter(expected.label, 255) ||
            parameters != CutAtCharacter(expected.parameters, 1000) ||
            notes != CutAtCharacter(expected.notes, 1000)) {
            return "a stored text is not the file's (Index " + std::to_string(index) + ")";
        }
    }
    return "";
}

}  // namespace bmtest
