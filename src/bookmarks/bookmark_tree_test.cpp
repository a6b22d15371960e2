/*
 * Exercises the tree model on its own: sorted insertion, look-up by data, the fate of selection
 * and label edit when a branch goes, very deep trees, and the signals. The listener turns each
 * signal into a line of text, so that the tests can compare order and number as well as content.
 * Most expected values depend on the steps before them in the same test, so inserting or removing
 * a step shifts the later ones.
 */
#include "bookmarks/bookmark_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bookmarks/bookmark_test_aids.h"

using bmtest::Dump;

namespace {

TEST(BookmarkTree, ChildrenStaySortedByLabel) {
    CBookmarkTree tree;
    CBookmarkItem* root = tree.InsertItem(nullptr, "Tarnwick Bookmarks", 0, 0);
    // "A" and "a" are equal to the sort, as are "b" and "B", so each pair must come out in the
    // order of insertion.
    for (const char* label : {"b", "A", "a", "B", "", "ab"}) tree.InsertItem(root, label, 2, 1);
    tree.InsertItem(root, "zz", 2, 2, true);  // first, whatever its label
    std::vector<std::string> labels;
    for (const auto& child : root->children) labels.push_back(child->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"zz", "", "A", "a", "ab", "b", "B"}));
    // Written past SetLabel, which leaves "0" in front of the empty label until SortChildren is
    // called.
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
    // This takes "x" along and leaves a single item with data 7, so the next look-up goes from the
    // tree walk to the direct entry.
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
    // Unlike the selection, an edit inside the deleted branch does not move to a neighbour; it
    // ends.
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
    // Each item becomes the child of the one before, giving a chain 100000 levels deep. Child
    // lists destroyed by nested destructors would need a call for each level.
    for (int i = 1; i <= 100000; ++i) item = tree.InsertItem(item, "f", 0, i);
    EXPECT_TRUE(CBookmarkTree::IsInBranch(item, root));
    EXPECT_FALSE(CBookmarkTree::IsInBranch(root, item));
    EXPECT_EQ(tree.FindItem(100000), item);
    tree.DeleteItem(root->children.front().get());  // no recursion over the depth
    EXPECT_EQ(tree.Count(), 1u);
}

// What a view bound to the tree hears: one line per signal, with the item's label.
struct CTreeListener {
    explicit CTreeListener(CBookmarkTree& tree) {
        // Makes one handler per signal, which captures this listener by address. The listener
        // therefore has to stay where it is as long as the tree can signal; the tree's destructor
        // sends nothing, so declaring it after the tree is enough.
        auto on = [this](const char* what) {
            return [this, what](const CBookmarkItem* item) {
                heard.push_back(std::string(what) + " " + (item ? item->label : "(top)"));
            };
        };
        tree.Inserted().Connect(on("inserted"));
        tree.Removed().Connect(on("removed"));
        tree.Erased().Connect(on("erased from"));
        tree.Moved().Connect(on("moved"));
        tree.Changed().Connect(on("changed"));
        tree.SelectionChanged().Connect([this] { heard.push_back("selection"); });
    }
    // Hands over the lines heard so far and leaves the list empty, so each check sees only the
    // signals since the last one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    std::vector<std::string> heard;
};

TEST(BookmarkTree, ViewsHearEveryChangeOnceAndNothingForNoChange) {
    CBookmarkTree tree;
    CTreeListener listener(tree);
    CBookmarkItem* root = tree.InsertItem(nullptr, "root", 0, 0);
    CBookmarkItem* b = tree.InsertItem(root, "b", 2, 1);
    CBookmarkItem* a = tree.InsertItem(root, "a", 2, 2);
    EXPECT_EQ(listener.Take(),
              (std::vector<std::string>{"inserted root", "inserted b", "inserted a"}));

    // The repeated label and the image that is already 2 must stay silent. The renamed item also
    // stays ahead of "b", which gives the first SortChildren below something to move.
    tree.SetLabel(a, "c");
    tree.SetLabel(a, "c");
    tree.SetImage(a, 2);
    tree.Expand(root, true);
    tree.Expand(root, true);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"changed c", "changed root"}));

    tree.SortChildren(root);  // "b", "c"
    tree.SortChildren(root);  // already in order
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"moved root"}));

    // Beginning and ending the edit each count as a change of "b", hence the two equal lines.
    tree.EditLabel(b);
    tree.EditLabel(nullptr);
    tree.Select(a);
    tree.Select(a);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"changed b", "changed b", "selection"}));

    tree.DeleteItem(b);  // the selection stays on "c"
    // No sibling is left by now, so the selection goes to the root, and its signal follows the two
    // about the removal.
    tree.DeleteItem(a);  // the selection moves to the parent
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"removed b", "erased from root",
                                                         "removed c", "erased from root",
                                                         "selection"}));
    EXPECT_EQ(tree.Selected(), root);

    tree.InsertItem(nullptr, "second", 0, 5);
    listener.Take();
    // The selected root goes first, yet the selection is reported once, after the last item.
    // "(top)" stands for the null parent of top-level items.
    tree.DeleteAllItems();
    EXPECT_EQ(listener.Take(),
              (std::vector<std::string>{"removed root", "erased from (top)", "removed second",
                                        "erased from (top)", "selection"}));
}

}  // namespace
