// Test aids for the bookmark tree and the application database: a tree as
// indented text, and a database held in memory with records written directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

    // Appends a "Bookmark" record as it is given, in file order.
    void AddRecord(std::int32_t index, std::int32_t parent, std::int32_t type,
                   const std::string& label, const std::string& parameters = "",
                   const std::string& notes = "") {
        CDBTable table;
        ASSERT_EQ(table.Open(db, "Bookmark"), DBOK);
        ASSERT_EQ(table.AddNew(), DBOK);
        table.SetField("Index", index);
        table.SetField("Parent", parent);
        table.SetField("Type", type);
        table.SetField("Label", label);
        table.SetField("Parameters", parameters);
        table.SetField("Notes", notes);
        ASSERT_EQ(table.Update(), DBOK);
    }

    // Loads a fresh tree; its max index goes to maxIndex.
    std::string Load(CBookmarkTree& tree, std::int32_t& maxIndex) {
        tree.DeleteAllItems();
        maxIndex = 0;
        db.LoadBookmarks(tree, maxIndex);
        return Dump(tree);
    }
};

}  // namespace bmtest
