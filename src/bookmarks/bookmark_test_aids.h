// Test aids for the bookmark tree: a tree as indented text, and the texts of a bookmarks file.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "bookmarks/bookmark_tree.h"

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

}  // namespace bmtest
