#include "bookmarks/bookmark_tree.h"

#include <gtest/gtest.h>

#include "bookmarks/bookmark_test_aids.h"

using bmtest::Dump;

namespace {

TEST(BookmarkTree, ChildrenStaySortedByLabel) {
    CBookmarkTree tree;
    CBookmarkItem* root = tree.InsertItem(nullptr, "Tarnwick Bookmarks", 0, 0);
    for (const char* label : {"b", "A", "a", "B", "", "ab"}) tree.InsertItem(root, label, 2, 1);
    tree.InsertItem(root, "zz", 2, 2, true);  // first, whatever its label
    std::vector<std::string> labels;
    for (const auto& child : root->children) labels.push_back(child->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"zz", "", "A", "a", "ab", "b", "B"}));
    root->children[0]->label = "0";
    tree.SortChildren(root);
    EXPECT_EQ(root->children[0]->label, "");
    EXPECT_EQ(root->children[1]->label, "0");
    EXPECT_EQ(tree.Count(), 8u);
}

TEST(BookmarkTree, FindingByDataGivesTheFirstInDepthFirstOrder) {
    CBookmarkTree tree;
    CBookmarkItem* root = tree.InsertItem(nullptr, "root", 0, 0);
    CBookmarkItem* b = tree.InsertItem(root, "b", 0, 1);
    CBookmarkItem* a = tree.InsertItem(root, "a", 0, 2);
    CBookmarkItem* deep = tree.InsertItem(a, "x", 2, 7);
    tree.InsertItem(b, "y", 2, 7);  // inserted last, but "a" comes before "b"
    EXPECT_EQ(tree.FindItem(7), deep);
    EXPECT_EQ(tree.FindItem(1), b);
    EXPECT_EQ(tree.FindItem(3), nullptr);
    tree.DeleteItem(a);
    EXPECT_EQ(tree.FindItem(7)->label, "y");
    EXPECT_EQ(tree.FindItem(2), nullptr);
    EXPECT_EQ(tree.Count(), 3u);
}

TEST(BookmarkTree, DeletingTheSelectionSelectsANeighbour) {
    CBookmarkTree tree;
    CBookmarkItem* root = tree.InsertItem(nullptr, "root", 0, 0);
    CBookmarkItem* a = tree.InsertItem(root, "a", 0, 1);
    CBookmarkItem* b = tree.InsertItem(root, "b", 0, 2);
    CBookmarkItem* inner = tree.InsertItem(a, "inner", 2, 3);
    tree.Select(inner);
    tree.EditLabel(inner);
    tree.DeleteItem(a);  // the selection was inside: the next sibling
    EXPECT_EQ(tree.Selected(), b);
    EXPECT_EQ(tree.EditedItem(), nullptr);
    CBookmarkItem* c = tree.InsertItem(root, "c", 0, 4);
    tree.Select(c);
    tree.DeleteItem(c);  // the last: the previous sibling
    EXPECT_EQ(tree.Selected(), b);
    tree.DeleteItem(b);  // the only one: the parent
    EXPECT_EQ(tree.Selected(), root);
    EXPECT_EQ(Dump(tree), "root(0,0)*\n");
}

TEST(BookmarkTree, BranchesAndDeepTrees) {
    CBookmarkTree tree;
    CBookmarkItem* root = tree.InsertItem(nullptr, "root", 0, 0);
    CBookmarkItem* item = root;
    for (int i = 1; i <= 100000; ++i) item = tree.InsertItem(item, "f", 0, i);
    EXPECT_TRUE(CBookmarkTree::IsInBranch(item, root));
    EXPECT_FALSE(CBookmarkTree::IsInBranch(root, item));
    EXPECT_EQ(tree.FindItem(100000), item);
    tree.DeleteItem(root->children.front().get());  // no recursion over the depth
    EXPECT_EQ(tree.Count(), 1u);
}

}  // namespace
