/*
 * Drives the dialog model as a view would, over a small database, and checks the tree, the pane,
 * the stored records and the signal. Each test starts from the six records of SetUp, opens a
 * dialog with Open and finds items by index with Item. Selecting through Tree() does not run the
 * dialog's handler, so tests call OnSelChanged themselves where the pane or the buttons matter.
 * Opening a second dialog on the same database shows what was really stored.
 */
#include "shell/bookmarks_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "appdb/test_database.h"
#include "bookmarks/parameter_string.h"
#include "platform/test_support.h"

using namespace bmtest;

namespace {

class BookmarksDlgTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // closed database by accident.
        ASSERT_TRUE(db.IsDatabaseOpen());
        // The numbers are the item's index, its parent's index (0 for the root) and its kind, 1
        // for a folder and 2 for a bookmark.
        AddRecord(1, 0, 1, "Time");
        AddRecord(2, 1, 2, "clock", "Time://10.0.0.2?Service=SNTP?Synchronize Local Clock", "n");
        AddRecord(3, 0, 1, "Ping");
        AddRecord(4, 3, 2, "local",
                  "Ping://127.0.0.1?Timeout=5?Delay=1000?Packets=4?Packet Size=64");
        AddRecord(5, 0, 2, "scan",
                  "NetScanner://10.0.0.1 - 10.0.0.9?Port Range=1 - 1024?Type Of Scan=Scan Ports");
        AddRecord(6, 0, 1, "Empty folder");
    }
    // Tests look items up again after a drop, because OnDrop replaces the nodes while the indexes
    // stay. An index no longer in the tree gives nullptr.
    CBookmarkItem* Item(std::int32_t index) { return dlg->Tree().FindItem(index); }
    void Open(const char* function, const char* newBookmark = "") {
        // The previous dialog and its tree are destroyed here, so item pointers taken before this
        // call must not be used after it.
        dlg = std::make_unique<CBookmarksDlg>(db, function, newBookmark);
        dlg->OnInitDialog();
    }
    // Loads a second tree from the database, so the answer does not depend on what the dialog's
    // own tree shows. It is 0 for an item directly under the root and -1 for a missing item or the
    // root itself.
    std::int32_t ParentInDatabase(std::int32_t index) {
        CBookmarkTree tree;
        std::int32_t max = 0;
        db.LoadBookmarks(tree, max);
        CBookmarkItem* item = tree.FindItem(index);
        return item && item->parent ? item->parent->data : -1;
    }
    std::unique_ptr<CBookmarksDlg> dlg;
};

TEST_F(BookmarksDlgTest, OpeningForAFunctionSelectsItsFolder) {
    Open("Time");
    CBookmarkItem* time = Item(1);
    EXPECT_EQ(dlg->Tree().Selected(), time);
    EXPECT_TRUE(time->expanded);
    EXPECT_EQ(time->image, CBookmarkTree::kOpenFolder);
    EXPECT_TRUE(dlg->Tree().Root()->expanded);
    EXPECT_EQ(CBookmarksDlg::kUseIn[dlg->UseIn()], "Use in Time");
    // The folder itself sets no type; this one comes from the function name.
    EXPECT_EQ(dlg->Type(), kTimeType);
    EXPECT_FALSE(dlg->TypeListEnabled());
    const CPaneLayout layout = dlg->Layout();  // a folder: only "&Notes:"
    EXPECT_FALSE(layout.host || layout.query || layout.numbers || layout.time);
    EXPECT_TRUE(dlg->Buttons().newFolder && dlg->Buttons().rename);
    EXPECT_FALSE(dlg->Buttons().deleteItem);  // it holds a bookmark
    EXPECT_FALSE(dlg->Buttons().update);
    // The highest index in use, so the next item created gets 7.
    EXPECT_EQ(dlg->MaxIndex(), 6);
}

// "*" expands every item, bookmarks too: a bookmark keeps its own picture.
TEST_F(BookmarksDlgTest, ExpandingABookmarkKeepsItsPicture) {
    Open("Time");
    CBookmarkItem* bookmark = Item(2);
    const int picture = bookmark->image;
    // If the bookmark already had the open folder's picture, the check below would prove nothing.
    ASSERT_NE(picture, CBookmarkTree::kOpenFolder);
    dlg->OnItemExpanded(bookmark, true);
    EXPECT_EQ(bookmark->image, picture);
    dlg->OnItemExpanded(Item(6), true);
    EXPECT_EQ(Item(6)->image, CBookmarkTree::kOpenFolder);
    dlg->OnItemExpanded(Item(6), false);
    EXPECT_EQ(Item(6)->image, CBookmarkTree::kClosedFolder);
}

TEST_F(BookmarksDlgTest, AddToBookmarksCreatesTheBookmarkInTheFunctionsFolder) {
    Open("Ping", "Ping://h?Timeout=2?Delay=1?Packets=3?Packet Size=32");
    // Index 7 follows the six records of SetUp.
    CBookmarkItem* item = Item(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->label, "New Bookmark");
    EXPECT_EQ(item->parent, Item(3));
    EXPECT_EQ(dlg->Tree().Selected(), item);
    EXPECT_TRUE(dlg->LabelEditing());
    EXPECT_EQ(dlg->Type(), kPingType);
    EXPECT_EQ(dlg->Pane().host, "h");
    dlg->OnEndLabelEdit(nullptr);  // cancelled: the label stays
    dlg->OnClose();
    EXPECT_FALSE(dlg->Used());
    std::string parameters;
    db.GetBookmarkParameters(7, parameters);
    EXPECT_EQ(parameters, "Ping://h?Timeout=2?Delay=1?Packets=3?Packet Size=32");

    // Bookmark 7 was stored by the first dialog, so this one gets index 8.
    Open("Finger", "Finger://f?Query=q");  // no folder "Finger": directly under the root
    EXPECT_EQ(Item(8)->parent, dlg->Tree().Root());
}

TEST_F(BookmarksDlgTest, SelectingABookmarkShowsItInThePane) {
    Open("Ping");
    // The window was opened for "Ping", yet the type must follow the selected bookmark, which is a
    // "Time" one.
    dlg->Tree().Select(Item(2));
    dlg->OnSelChanged();
    EXPECT_TRUE(dlg->TypeListEnabled());
    EXPECT_EQ(dlg->Type(), kTimeType);
    EXPECT_EQ(dlg->Pane().host, "10.0.0.2");
    EXPECT_EQ(dlg->Pane().service, 2);
    EXPECT_EQ(dlg->Pane().synchronize, 1);
    EXPECT_EQ(dlg->Pane().notes, "n");
    EXPECT_TRUE(dlg->Layout().time);
    EXPECT_TRUE(dlg->Buttons().update && dlg->Buttons().deleteItem);

    dlg->Tree().Select(Item(5));  // NetScanner: the port range in "Port Range:"
    dlg->OnSelChanged();
    EXPECT_EQ(dlg->Layout().queryLabel, "Port Range:");
    EXPECT_EQ(dlg->Pane().query, "1 - 1024");
    dlg->Pane().notes = "updated";
    // Only the notes were changed, so the string rebuilt from the pane must equal the stored one,
    // character for character.
    dlg->OnUpdate();
    std::string parameters, notes;
    db.GetBookmarkDetails(5, parameters, notes);
    EXPECT_EQ(parameters,
              "NetScanner://10.0.0.1 - 10.0.0.9?Port Range=1 - 1024?Type Of Scan=Scan Ports");
    EXPECT_EQ(notes, "updated");

    // An empty host must bring up the message and leave the record as it was.
    dlg->Pane().host.clear();
    dlg->OnUpdate();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Please enter a host name or address"});
    db.GetBookmarkDetails(5, parameters, notes);
    EXPECT_EQ(parameters.substr(0, 16), "NetScanner://10.");

    dlg->Tree().Select(dlg->Tree().Root());
    dlg->OnSelChanged();
    EXPECT_FALSE(dlg->Buttons().deleteItem || dlg->Buttons().update);
    dlg->Tree().Select(nullptr);
    dlg->OnSelChanged();
    EXPECT_FALSE(dlg->Buttons().newFolder || dlg->Buttons().rename);
}

TEST_F(BookmarksDlgTest, UsingABookmarkGivesItsStringWithTheRewrites) {
    struct CCase {
        std::int32_t item;
        bool dontCopy;
        int useIn;
        const char* result;
    };
    // Without parameters the string ends before the first "?"; for another function only the part
    // before "://" changes. The root has data 0, so OnUse never touches the opening string.
    const CCase cases[] = {
        {4, false, kPingType, "Ping://127.0.0.1?Timeout=5?Delay=1000?Packets=4?Packet Size=64"},
        {4, true, kPingType, "Ping://127.0.0.1"},
        {4, false, kQuoteOfDayType,
         "Quote Of The Day://127.0.0.1?Timeout=5?Delay=1000?Packets=4?Packet Size=64"},
        {1, false, kTimeType, "Time:"},            // a folder applies nothing
        {0, false, kPingType, "Finger://opened"},  // the root: the string it was opened with
    };
    for (const CCase& c : cases) {
        // A window given a string, with its tree loaded but no new bookmark made.
        dlg = std::make_unique<CBookmarksDlg>(db, "Ping", "Finger://opened");
        std::int32_t max = 0;
        db.LoadBookmarks(dlg->Tree(), max);
        dlg->Tree().Select(dlg->Tree().FindItem(c.item));
        dlg->SetDontCopyParameters(c.dontCopy);
        dlg->SetUseIn(c.useIn);
        dlg->OnUse();
        EXPECT_TRUE(dlg->Used());
        EXPECT_EQ(dlg->Result(), c.result) << c.item;
    }
}

TEST_F(BookmarksDlgTest, DoubleClicks) {
    Open("Ping");
    dlg->OnDoubleClick(Item(6));  // a folder opens and closes
    EXPECT_EQ(Item(6)->image, CBookmarkTree::kOpenFolder);
    dlg->OnDoubleClick(Item(6));
    EXPECT_EQ(Item(6)->image, CBookmarkTree::kClosedFolder);
    EXPECT_FALSE(dlg->Ended());
    // OnUse reads the selection rather than the item clicked, so the bookmark has to be selected
    // first, as a click in the window would do.
    dlg->Tree().Select(Item(4));
    dlg->OnDoubleClick(Item(4));
    EXPECT_TRUE(dlg->Used());
    EXPECT_EQ(dlg->Result().substr(0, 17), "Ping://127.0.0.1?");
}

TEST_F(BookmarksDlgTest, RenamingSortsAgainAndTheRootIsNotStored) {
    Open("Ping");
    dlg->Tree().Select(Item(5));
    dlg->OnRename();
    EXPECT_TRUE(dlg->LabelEditing());
    dlg->OnKeyDelete();  // the Delete key edits the label, it deletes nothing
    EXPECT_NE(Item(5), nullptr);
    const std::string label = "A scan";
    dlg->OnEndLabelEdit(&label);
    EXPECT_FALSE(dlg->LabelEditing());
    // The new label sorts ahead of "Empty folder", "Ping" and "Time".
    EXPECT_EQ(dlg->Tree().Root()->children.front()->label, "A scan");
    dlg->Tree().Select(dlg->Tree().Root());
    dlg->OnRename();
    const std::string rootLabel = "Mine";
    dlg->OnEndLabelEdit(&rootLabel);
    EXPECT_EQ(dlg->Tree().Root()->label, "Mine");
    // The new dialog reads its labels from the database: the root has its standard name again,
    // while item 5 kept the new one.
    Open("Ping");
    EXPECT_EQ(dlg->Tree().Root()->label, "Tarnwick Bookmarks");
    EXPECT_EQ(Item(5)->label, "A scan");
}

TEST_F(BookmarksDlgTest, DeletingOnlyItemsWithoutChildren) {
    Open("Ping");
    dlg->Tree().Select(Item(3));
    // The folder still holds bookmark 4, so the key must leave it alone.
    dlg->OnKeyDelete();
    EXPECT_NE(Item(3), nullptr);
    dlg->Tree().Select(Item(4));
    dlg->OnSelChanged();
    dlg->OnDelete();
    EXPECT_EQ(Item(4), nullptr);
    EXPECT_EQ(Item(3)->image, CBookmarkTree::kClosedFolder);
    EXPECT_EQ(dlg->Tree().Selected(), Item(3));  // the parent, shown as selected
    // With its only bookmark gone the folder may be deleted, which shows that the buttons were
    // worked out again for the new selection.
    EXPECT_TRUE(dlg->Buttons().deleteItem);
}

// Every action tells the view, refused ones too (the view then shows the same again).
TEST_F(BookmarksDlgTest, EachActionTellsTheView) {
    Open("Ping");
    int told = 0;
    // Connected after Open, so the signals of opening are not counted.
    dlg->Changed().Connect([&told] { ++told; });
    // The order matters: the update needs the selected bookmark, and the label edit that ends is
    // the one the new folder started.
    const struct {
        const char* what;
        std::function<void()> act;
    } actions[] = {
        {"selection",
         [&] {
             dlg->Tree().Select(Item(4));
             dlg->OnSelChanged();
         }},
        {"type", [&] { dlg->OnTypeChanged(kTimeType); }},
        {"update", [&] { dlg->OnUpdate(); }},
        {"new folder", [&] { dlg->OnNewFolder(); }},
        {"end of the label edit", [&] { dlg->OnEndLabelEdit(nullptr); }},
        {"refused drop", [&] { dlg->OnDrop(Item(3), Item(3)); }},
    };
    for (const auto& action : actions) {
        action.act();
        // The count is set back to 0 for the next action. At least one is asked for, not exactly
        // one, because handlers that call others signal several times.
        EXPECT_GE(std::exchange(told, 0), 1) << action.what;
    }
}

TEST_F(BookmarksDlgTest, DropsThatAreRefused) {
    Open("Ping");
    // The dump is compared as a whole, so a refused drop that changed anything it shows would be
    // noticed.
    const std::string before = Dump(dlg->Tree());
    EXPECT_FALSE(dlg->OnDrop(Item(3), Item(4)));             // onto its own bookmark
    EXPECT_FALSE(dlg->OnDrop(Item(3), Item(3)));             // onto itself
    EXPECT_FALSE(dlg->OnDrop(Item(3), dlg->Tree().Root()));  // onto its own parent
    EXPECT_FALSE(dlg->OnDrop(Item(4), Item(3)));
    EXPECT_EQ(Dump(dlg->Tree()), before);
}

TEST_F(BookmarksDlgTest, DropsThatMoveABranch) {
    Open("Ping");
    // Bookmark 2 lies in folder 1, so MoveBranch takes folder 1 as the target.
    EXPECT_TRUE(dlg->OnDrop(Item(4), Item(2)));  // onto a bookmark of another folder
    EXPECT_EQ(Item(4)->parent, Item(1));
    EXPECT_EQ(ParentInDatabase(4), 1);
    EXPECT_EQ(Item(3)->image, CBookmarkTree::kClosedFolder);  // the folder it left is empty
    EXPECT_TRUE(dlg->OnDrop(Item(2), dlg->Tree().Root()));    // out to the root
    EXPECT_EQ(ParentInDatabase(2), 0);
    EXPECT_TRUE(dlg->OnDrop(Item(1), Item(6)));  // a folder with its items
    // Each line gives label, index and picture, with a star on the selected item. "Ping" keeps the
    // star because no dragged item was the selected one.
    EXPECT_EQ(Dump(dlg->Tree()),
              "Tarnwick Bookmarks(0,1)\n"
              "  clock(2,2)\n"
              "  Empty folder(6,0)\n"
              "    Time(1,0)\n"
              "      local(4,2)\n"
              "  Ping(3,0)*\n"
              "  scan(5,2)\n");
    EXPECT_EQ(ParentInDatabase(1), 6);
    EXPECT_EQ(ParentInDatabase(4), 1);  // the items below keep their parents
}

// The item dragged, when it was the selected one, stays selected in its new place.
TEST_F(BookmarksDlgTest, ADroppedItemStaysSelected) {
    Open("Ping");
    dlg->Tree().Select(Item(4));
    dlg->OnSelChanged();
    EXPECT_TRUE(dlg->OnDrop(Item(4), Item(6)));
    EXPECT_EQ(Item(4)->parent, Item(6));
    // Item(4) finds the copy here; the node selected before the drop no longer exists.
    EXPECT_EQ(dlg->Tree().Selected(), Item(4));
}

TEST_F(BookmarksDlgTest, NewItemsAndImports) {
    Open("Ping");
    dlg->Tree().Select(Item(4));
    dlg->OnSelChanged();
    dlg->OnNewFolder();  // next to the selected bookmark
    EXPECT_EQ(Item(7)->parent, Item(3));
    EXPECT_EQ(Item(7)->label, "New Folder");
    EXPECT_TRUE(dlg->LabelEditing());
    const std::string label = "Sub";
    dlg->OnEndLabelEdit(&label);
    // The folder just named is still selected, so the bookmark goes into it.
    dlg->OnNewBookmark();
    EXPECT_EQ(Item(8)->parent, Item(7));
    // The preset text shows that the empty string below was really read from the record.
    std::string parameters = "unset";
    db.GetBookmarkParameters(8, parameters);
    EXPECT_EQ(parameters, "");
    dlg->OnEndLabelEdit(nullptr);

    platform::CTempFolder folder("tarnwick-bookmarks-dlg-");
    const std::string path = folder.Path() + "/b.cbm";
    dlg->OnExport(path);
    // Moves the selection off the root, so the check after the import shows that OnImport put it
    // back.
    dlg->Tree().Select(Item(8));
    dlg->OnImport(path);
    EXPECT_EQ(dlg->Tree().Selected(), dlg->Tree().Root());
    EXPECT_EQ(Item(9)->label, "Imported Bookmarks");
    // The import folder takes index 9 and the eight exported items follow it, so old item 8
    // becomes 9 + 8 = 17, the new maximum.
    EXPECT_EQ(Item(9 + 8)->label, "New Bookmark");
    EXPECT_EQ(dlg->MaxIndex(), 17);
}

TEST_F(BookmarksDlgTest, AClosedDatabaseGivesAnEmptyWindow) {
    db.CloseDatabase();
    Open("Ping", "Ping://h");
    EXPECT_EQ(dlg->Tree().Count(), 0u);
    // With no tree and no selection these requests must still return normally, and OnUse gives
    // back the opening string.
    dlg->OnNewFolder();
    dlg->OnUse();
    EXPECT_EQ(dlg->Result(), "Ping://h");
}

}  // namespace
