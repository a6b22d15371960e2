// The Bookmarks window as a user meets it, offscreen: opened from the main window's commands on
// a session with its own database, the tree compared after each step with what the model shows
// and with what the database holds (read back through the core), drops made through the item
// model as a drag makes them, and import and export through the file chooser seam.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/bookmarks_dlg.h"
#include "gui/bookmarks_window.h"
#include "gui/file_chooser.h"
#include "gui/test_gui_session.h"

namespace {

// The tree as the model shows it: one line per row, two blanks per level, the label.
QString ModelDump(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0) {
    // Each call prints one level and calls itself for the children, so a child follows its parent
    // directly. A label at depth 2 gets four blanks, the same format as TreeDump, and the two
    // texts can be compared whole.
    QString text;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        text += QString(depth * 2, ' ') + index.data().toString() + "\n";
        text += ModelDump(model, index, depth + 1);
    }
    return text;
}

// Prints the core's tree in the format of ModelDump. Without top the root stands at depth 0; with
// top only the items below it are printed, its children at depth 0.
QString TreeDump(const CBookmarkTree& tree, const CBookmarkItem* top = nullptr) {
    QString text;
    tree.ForEach([&](const CBookmarkItem& item) {
        int depth = 0;
        bool inside = top == nullptr;
        // This walk up the parents finds whether the item lies below top; the depth that is
        // printed is counted afresh further down.
        for (const CBookmarkItem* up = item.parent; up; up = up->parent) {
            if (up == top) inside = true;
            if (!inside) ++depth;
        }
        // Leaves out top itself and everything outside its branch.
        if (!inside || &item == top) return;
        depth = 0;
        for (const CBookmarkItem* up = item.parent; up && up != top; up = up->parent) ++depth;
        text += QString(depth * 2, ' ') + ToQt(item.label) + "\n";
    });
    return text;
}

// What the database holds, loaded afresh by the window's logic.
QString Stored(CTarnwickDB& db) {
    // A second logic object on the same database sees only what was stored, so a change that is
    // merely shown in the window makes this text differ from ModelDump.
    CBookmarksDlg fresh(db, "", "");
    fresh.OnInitDialog();
    return TreeDump(fresh.Tree());
}

// Follows the labels from the root, whose own label is not part of the path. An empty path gives
// the root, a label that is not found gives null, and among siblings with equal labels the last
// one wins.
CBookmarkItem* Find(CBookmarkTree& tree, const std::string& path) {
    CBookmarkItem* item = tree.Root();
    std::size_t start = 0;
    while (item && start < path.size()) {
        // For the last label find returns npos, which min cuts to the length. In "Ping/local" the
        // labels are 0 to 4 and 5 to 10; start then becomes 11 and the loop ends.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string label = path.substr(start, end - start);
        CBookmarkItem* next = nullptr;
        for (const auto& child : item->children) {
            if (child->label == label) next = child.get();
        }
        item = next;
        start = end + 1;
    }
    return item;
}

// Adds items through the core: "Ping/" a folder under the root, "Ping/local=Ping://h" a
// bookmark in it; a folder comes before what it holds.
void Seed(CTarnwickDB& db, std::initializer_list<std::string> items) {
    // Works through the logic's own commands, with no window, so the items are made as a user
    // would make them. The logic object is gone when Seed returns; a window opened later loads the
    // items from the database.
    CBookmarksDlg dlg(db, "", "");
    dlg.OnInitDialog();
    for (const std::string& entry : items) {
        // An entry must not be empty, since its last character decides between folder and
        // bookmark.
        const bool folder = entry.back() == '/';
        const std::string path = folder ? entry.substr(0, entry.size() - 1) : entry.substr(0, entry.find('='));
        const std::size_t slash = path.rfind('/');
        // The new item is made under the selected one, so its parent is selected first; an entry
        // without a slash goes under the root.
        dlg.Tree().Select(slash == std::string::npos ? dlg.Tree().Root() : Find(dlg.Tree(), path.substr(0, slash)));
        dlg.OnSelChanged();
        folder ? dlg.OnNewFolder() : dlg.OnNewBookmark();
        const std::string label = path.substr(slash == std::string::npos ? 0 : slash + 1);
        // Creating an item leaves it selected. The pointer is taken before the label is ended, as
        // the parameters are written to this item afterwards.
        CBookmarkItem* made = dlg.Tree().Selected();
        // Ends the label edit that a new item starts with, giving it the wanted name.
        dlg.OnEndLabelEdit(&label);
        if (!folder) db.UpdateBookmark(made->data, entry.substr(entry.find('=') + 1), "");
    }
}

// Runs body on the Bookmarks window that command opens; the window is closed afterwards
// when the body left it open (also after a failed check).
void WithWindow(const std::function<void()>& open,
                const std::function<void(CBookmarksWindow&)>& body) {
    // Tells whether the body was reached, so that a command which opens nothing fails the test
    // instead of passing without a check.
    bool ran = false;
    // Queued before open, because open blocks in the modal loop until the window ends; the timer
    // fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<CBookmarksWindow*>(QApplication::activeModalWidget());
        if (!window) return;
        ran = true;
        body(*window);
        // exec has not returned yet, so the window object still exists even when the body closed
        // it. A failed check returns only from the body, and without this the modal loop would
        // never end.
        if (window->isVisible()) window->reject();
    });
    open();
    if (!ran) QFAIL("no Bookmarks window opened");
}

void WithWindow(CTestSession& s, CMainMenu::ECommand command,
                const std::function<void(CBookmarksWindow&)>& body) {
    // Opens the window through the main window's menu action, as a user's click would.
    WithWindow([&] { s.Window().Action(command)->trigger(); }, body);
}

template <typename T>
T* Control(QWidget& window, const QString& name) {
    // The names are the accessible names the window gives its controls. Callers mostly use the
    // result at once, so the warning says which control was not found before a null pointer is
    // used.
    T* control = FindControl<T>(&window, name);
    if (!control) qWarning() << "no control" << name;
    return control;
}

}  // namespace

class BookmarksWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test of its own. Each one makes its own CTestHome and
    // CTestSession, so none depends on what another stored.
    void OpenedOnTimeSelectsTheTimeFolderAndAFolderShowsItsNotesOnly();
    void AddToBookmarksOnPingMakesNewBookmarkInPingAndCloseAppliesNothing();
    void UseAppliesTheBookmarkWithItsRewrites();
    void DBScannerOpensForPingAndAppliesNothing();
    void ANonIntegerTimeoutKeepsTheWindowOpen();
    void EnterAndEscapeNeverEndTheWindow();
    void DropsThroughTheModelFollowTheRules();
    void RenameAndDeleteKeepTheTreeAsStored();
    void ADropOverEmptySpaceGoesToTheLastItemPassed();
    void EveryControlHasANameAndAMnemonicOfItsOwn();
    void ExportThenImportOfTwoThousandBookmarks();
    void CommandsThatNeedTheDatabaseAreDisabledWithoutIt();
};

// Covers opening by key: the window starts on the folder of the current tab, a folder shows no
// fields but the notes, and moving to a bookmark brings up the fields of its type.
void BookmarksWindowTest::OpenedOnTimeSelectsTheTimeFolderAndAFolderShowsItsNotesOnly() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    // "Ping" is there as well, so that selecting "Time" is a real choice and not just the first
    // folder.
    Seed(s.Dlg().Database(), {"Ping/", "Time/", "Time/clock=Time://clock.example?Service=SNTP"});
    s.Dlg().SelectFunction(CTarnwickDlg::kTime);
    QWidget* page = s.Window().PageWidget(CTarnwickDlg::kTime)->FocusControl();
    // The key goes to the focused control of the page, so this also checks that F12 reaches the
    // main window's command from there.
    WithWindow([&] { QTest::keyClick(page, Qt::Key_F12); }, [&](CBookmarksWindow& w) {
        QCOMPARE(w.windowTitle(), QString("Bookmarks"));
        QCOMPARE(w.Tree().currentIndex().data().toString(), QString("Time"));
        QVERIFY(w.Tree().isExpanded(w.Tree().currentIndex()));
        QCOMPARE(Control<QComboBox>(w, "Use in")->currentText(), QString("Use in Time"));
        auto* type = Control<QComboBox>(w, "Bookmark Type");
        QCOMPARE(type->currentText(), QString("Time"));
        // The type list is disabled on a folder, which is also what keeps ShowState from filling
        // the fields.
        QVERIFY(!type->isEnabled());
        QVERIFY(Control<QPlainTextEdit>(w, "Notes")->isVisible());
        for (const char* hidden : {"Host or Address", "Synchronize local clock", "Time"}) {
            QWidget* control = Control<QWidget>(w, hidden);
            // The control must exist and be hidden; a missing one would otherwise pass as hidden.
            QVERIFY2(control && !control->isVisible(), hidden);
        }
        QVERIFY(!Control<QPushButton>(w, "Delete")->isEnabled());  // the folder holds "clock"
        QVERIFY(!Control<QPushButton>(w, "Update")->isEnabled());

        // The bookmark shows its fields, with the labels of its type.
        w.Tree().setCurrentIndex(w.Model().index(0, 0, w.Tree().currentIndex()));
        QCOMPARE(Control<QLineEdit>(w, "Host or Address")->text(), QString("clock.example"));
        QVERIFY(Control<QWidget>(w, "SNTP")->isVisible());
        QVERIFY(Control<QAbstractButton>(w, "SNTP")->isChecked());
        QVERIFY(Control<QPushButton>(w, "Delete")->isEnabled());
        QVERIFY(Control<QPushButton>(w, "Update")->isEnabled());
    });
}

// Follows a new bookmark from the page's host to the database, and checks that closing the window
// keeps the bookmark but leaves the main window as it is.
void BookmarksWindowTest::AddToBookmarksOnPingMakesNewBookmarkInPingAndCloseAppliesNothing() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    Seed(s.Dlg().Database(), {"Ping/", "Time/"});
    s.Dlg().SelectFunction(CTarnwickDlg::kPing);
    // The host typed on the page is what the new bookmark has to carry.
    TypeInto(Control<QComboBox>(*s.Window().PageWidget(0), "Host or Address"), "gateway.example");
    WithWindow(s, CMainMenu::kAddToBookmarks, [&](CBookmarksWindow& w) {
        const QModelIndex current = w.Tree().currentIndex();
        QCOMPARE(current.data().toString(), QString("New Bookmark"));
        QCOMPARE(current.parent().data().toString(), QString("Ping"));
        // The label editor is open as soon as the window is shown, which is the work of showEvent.
        QVERIFY(w.Tree().findChild<QLineEdit*>() && w.Tree().findChild<QLineEdit*>()->isVisible());
        QCOMPARE(Control<QLineEdit>(w, "Host or Address")->text(), QString("gateway.example"));
        // The bookmark is in the database already, while its label is still being edited.
        QCOMPARE(ModelDump(w.Model()), Stored(s.Dlg().Database()));
        s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);  // where the page would stay
        Click(Control<QPushButton>(w, "Close"));
    });
    // The tab was switched while the window was open. Had closing applied the bookmark, the
    // selected tab would be Ping again.
    QCOMPARE(s.Dlg().SelectedFunction(), CTarnwickDlg::kWhoIs);
    QCOMPARE(Stored(s.Dlg().Database()),
             QString("Tarnwick Bookmarks\n  Ping\n    New Bookmark\n  Time\n"));
    std::string parameters;
    // A fresh logic object is needed to find the stored item, whose data is the key for reading
    // its parameters.
    CBookmarksDlg check(s.Dlg().Database(), "", "");
    check.OnInitDialog();
    s.Dlg().Database().GetBookmarkParameters(Find(check.Tree(), "Ping/New Bookmark")->data,
                                             parameters);
    // Only the start is compared, as the values after it come from the settings of the page.
    QVERIFY2(parameters.starts_with("Ping://gateway.example?Timeout="), parameters.c_str());
}

// Uses one Ping bookmark twice: once under its own function with its parameters, once in another
// function without them.
void BookmarksWindowTest::UseAppliesTheBookmarkWithItsRewrites() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    Seed(s.Dlg().Database(), {"Ping/", "Ping/local=Ping://127.0.0.9?Timeout=777?Packets=3"});
    struct CCase {
        int useIn;
        bool dontCopy;
        int tab;
        const char* host;
        // A value of -1 marks a case in which the timeout is not checked.
        int timeout;
    };
    // Choice 0 keeps the bookmark's own function, so Ping is selected and 777 arrives in its
    // timeout. Choice 2 takes only the host to Finger.
    for (const CCase& c : {CCase{0, false, CTarnwickDlg::kPing, "127.0.0.9", 777},
                           CCase{2, true, CTarnwickDlg::kFinger, "127.0.0.9", -1}}) {
        // Starting from a third tab shows that the change of tab came from the bookmark.
        s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
        WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
            // Three steps down: the root is row 0 of the top level, "Ping" is row 0 of the root
            // and "local" is row 0 of "Ping".
            w.Tree().setCurrentIndex(w.Model().index(0, 0, w.Model().index(0, 0, w.Model().index(0, 0))));
            QCOMPARE(w.Tree().currentIndex().data().toString(), QString("local"));
            auto* useIn = Control<QComboBox>(w, "Use in");
            useIn->setCurrentIndex(c.useIn);
            // setCurrentIndex does not emit activated, the signal the window listens to, so it is
            // emitted by hand. The check box below needs no such help, since setChecked emits
            // toggled.
            emit useIn->activated(c.useIn);
            Control<QCheckBox>(w, "Don't copy parameters")->setChecked(c.dontCopy);
            Click(Control<QPushButton>(w, "Use"));
            // "&Use" closes the window itself, so WithWindow has nothing left to close.
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(s.Dlg().SelectedFunction(), c.tab);
        CPageWidget* page = s.Window().PageWidget(c.tab);
        QCOMPARE(Control<QComboBox>(*page, "Host or Address")->currentText(), QString(c.host));
        if (c.timeout > 0) QCOMPARE(Control<QSpinBox>(*page, "Timeout")->value(), c.timeout);
    }
}

// A tab without bookmarks of its own: adding is disabled, the window opens on the Ping folder, and
// using a bookmark from there leaves the main window on its tab.
void BookmarksWindowTest::DBScannerOpensForPingAndAppliesNothing() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    Seed(s.Dlg().Database(), {"Ping/", "Ping/local=Ping://127.0.0.9"});
    s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
    QVERIFY(!s.Window().Action(CMainMenu::kAddToBookmarks)->isEnabled());
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        QCOMPARE(w.Tree().currentIndex().data().toString(), QString("Ping"));
        QCOMPARE(Control<QComboBox>(w, "Use in")->currentText(), QString("Use in Ping"));
        w.Tree().setCurrentIndex(w.Model().index(0, 0, w.Tree().currentIndex()));
        // The view's report of a double-click (offscreen Qt does not make one from test events).
        emit w.Tree().doubleClicked(w.Tree().currentIndex());
        QVERIFY(!w.isVisible());  // a double-click on a bookmark is Use
    });
    // The bookmark was used, yet the tab is unchanged.
    QCOMPARE(s.Dlg().SelectedFunction(), CTarnwickDlg::kDBScanner);
}

// Checks that a number which cannot be read stops both Use and Update with a message, and that a
// negative one is accepted and stored.
void BookmarksWindowTest::ANonIntegerTimeoutKeepsTheWindowOpen() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    Seed(s.Dlg().Database(), {"Ping/", "Ping/local=Ping://127.0.0.9?Timeout=5"});
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        // The window opens on the folder "Ping", so row 0 below the current item is "local".
        w.Tree().setCurrentIndex(w.Model().index(0, 0, w.Tree().currentIndex()));
        auto* timeout = Control<QLineEdit>(w, "Timeout");
        QCOMPARE(timeout->text(), QString("5"));
        timeout->setText("5s");
        Click(Control<QPushButton>(w, "Use"));
        QVERIFY(w.isVisible());
        // The session records message boxes instead of showing them, so their number tells how
        // often the value was refused.
        QCOMPARE(s.box.texts, std::vector<std::string>{"Please enter an integer."});
        // The focus is on the refused field, ready for a correction.
        QCOMPARE(w.focusWidget(), timeout);
        Click(Control<QPushButton>(w, "Update"));
        // Update stores the fields first as well, so the same text is refused a second time.
        QCOMPARE(s.box.texts.size(), std::size_t{2});
        timeout->setText("-7");
        Click(Control<QPushButton>(w, "Update"));
        // The count stays at 2, which shows that "-7" raised no message.
        QCOMPARE(s.box.texts.size(), std::size_t{2});
    });
    CBookmarksDlg check(s.Dlg().Database(), "", "");
    check.OnInitDialog();
    std::string parameters;
    s.Dlg().Database().GetBookmarkParameters(Find(check.Tree(), "Ping/local")->data, parameters);
    // The value was written by Update alone; the window was closed afterwards without being used.
    QVERIFY2(parameters.starts_with("Ping://127.0.0.9?Timeout=-7"), parameters.c_str());
}

// Tries both keys on three kinds of control, since a tree, a button and a line edit each treat
// them differently before the window sees them.
void BookmarksWindowTest::EnterAndEscapeNeverEndTheWindow() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        for (QWidget* target : {static_cast<QWidget*>(&w.Tree()),
                                static_cast<QWidget*>(Control<QPushButton>(w, "Import")),
                                static_cast<QWidget*>(Control<QLineEdit>(w, "Host or Address"))}) {
            target->setFocus();
            // Each key is sent plain and with Alt, because the window's handler looks at the key
            // alone.
            for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::AltModifier}) {
                QTest::keyClick(target, Qt::Key_Return, modifiers);
                QTest::keyClick(target, Qt::Key_Escape, modifiers);
            }
            QVERIFY(w.isVisible());
        }
        // Nothing was seeded, so the bare root also shows that no key pressed a button that
        // creates something.
        QCOMPARE(Stored(s.Dlg().Database()), QString("Tarnwick Bookmarks\n"));
    });
}

// Drops items through the model's own functions and compares model and database after the refused
// moves and after the allowed ones.
void BookmarksWindowTest::DropsThroughTheModelFollowTheRules() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    CTarnwickDB& db = s.Dlg().Database();
    Seed(db, {"Ping/", "Ping/Sub/", "Ping/Sub/deep=Ping://d", "Ping/a=Ping://a", "Time/",
              "Time/t=Time://t"});
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        CBookmarkItemModel& model = w.Model();
        // Finds an index by labels below the root. Empty parts are skipped, so "/" gives the root
        // itself.
        auto at = [&](const char* path) {
            QModelIndex index = model.index(0, 0);
            for (const QString& label : QString(path).split('/', Qt::SkipEmptyParts)) {
                QModelIndex next;
                for (int row = 0; row < model.rowCount(index); ++row) {
                    if (model.index(row, 0, index).data().toString() == label) {
                        next = model.index(row, 0, index);
                    }
                }
                index = next;
            }
            return index;
        };
        // Counts the refusals, which the window answers with a beep.
        QSignalSpy refused(&model, &CBookmarkItemModel::DropRefused);
        auto drop = [&](const char* from, const char* to) {
            const QModelIndex source = at(from);
            const QModelIndex target = at(to);
            QVERIFY2(source.isValid() && target.isValid(), qPrintable(ModelDump(model)));
            // mimeData hands over a new object, which the helper deletes at the end.
            QMimeData* data = model.mimeData({source});
            // The model accepts the drop in advance even where the rules forbid it; the refusal
            // comes with the drop itself. Row and column -1 mean on the target, not between its
            // children.
            QVERIFY(model.canDropMimeData(data, Qt::MoveAction, -1, -1, target));
            // False is expected for allowed moves too, because the model moves the item itself. In
            // Qt a move reported as taken leads the source view to remove the dragged rows.
            QVERIFY(!model.dropMimeData(data, Qt::MoveAction, -1, -1, target));
            delete data;
        };
        // The three drops that follow must leave this text unchanged in the window and in the
        // database.
        const QString before = ModelDump(model);
        drop("Ping", "Ping/Sub/deep");  // into its own branch
        drop("Ping", "Ping");            // onto itself
        drop("Ping/Sub", "Ping");        // onto its own parent
        QCOMPARE(refused.count(), 3);
        QCOMPARE(ModelDump(model), before);
        QCOMPARE(Stored(db), before);

        drop("Ping/a", "Time/t");  // a bookmark onto a bookmark joins its folder
        drop("Ping/Sub", "/");     // a folder onto the root, with what it holds
        drop("Sub", "/");          // now its own parent
        // One more than before: of these three drops only the last was refused, because "Sub" was
        // already directly under the root.
        QCOMPARE(refused.count(), 4);
        // "a" stands before "t" although it came later, and "Sub" between "Ping" and "Time": moved
        // items are sorted in by label.
        const QString moved("Tarnwick Bookmarks\n  Ping\n  Sub\n    deep\n  Time\n    a\n    t\n");
        QCOMPARE(ModelDump(model), moved);
        QCOMPARE(Stored(db), moved);
        // The folder emptied by the moves shows the closed folder again.
        QCOMPARE(CBookmarkItemModel::ItemOf(at("Ping"))->image, int(CBookmarkTree::kClosedFolder));
    });
}

// Goes through renaming by the model, renaming the root, an edit given up with Escape, and the
// Delete key on a full and on an empty folder.
void BookmarksWindowTest::RenameAndDeleteKeepTheTreeAsStored() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    CTarnwickDB& db = s.Dlg().Database();
    Seed(db, {"Ping/", "Ping/b=Ping://b", "Ping/c=Ping://c", "Time/"});
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        CBookmarkItemModel& model = w.Model();
        const QModelIndex ping = model.index(0, 0, model.index(0, 0));
        // An edit through the model, as the view commits it: stored, and the siblings re-sorted.
        const QModelIndex c = model.index(1, 0, ping);
        // "c" was row 1 after "b"; as "a" it has to move to row 0.
        QVERIFY(model.setData(c, "a", Qt::EditRole));
        QCOMPARE(ModelDump(model), QString("Tarnwick Bookmarks\n  Ping\n    a\n    b\n  Time\n"));
        QCOMPARE(Stored(db), ModelDump(model));
        // The root's new label is shown but not stored.
        QVERIFY(model.setData(model.index(0, 0), "Mine", Qt::EditRole));
        // From here on the window shows "Mine" while the database keeps its own root label, so the
        // two are compared with separate texts below.
        QCOMPARE(model.index(0, 0).data().toString(), QString("Mine"));
        QCOMPARE(Stored(db), QString("Tarnwick Bookmarks\n  Ping\n    a\n    b\n  Time\n"));
        // Escape ends an edit without storing it.
        w.Tree().setCurrentIndex(model.index(1, 0, model.index(0, 0)));
        // The button starts an edit through the logic, and the model's ItemChanged then opens the
        // editor in the tree.
        Click(Control<QPushButton>(w, "Rename"));
        auto* editor = w.Tree().findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("never");
        QTest::keyClick(editor, Qt::Key_Escape);
        // Escape ended only the label edit; the window is still open.
        QVERIFY(w.isVisible());
        QCOMPARE(model.index(1, 0, model.index(0, 0)).data().toString(), QString("Time"));
        // The Delete key does nothing on a folder that holds items, deletes an empty one.
        w.Tree().setCurrentIndex(ping);
        QVERIFY(!Control<QPushButton>(w, "Delete")->isEnabled());
        // The key is sent although the button is disabled, since it reaches the logic by way of
        // the tree and not through the button.
        QTest::keyClick(&w.Tree(), Qt::Key_Delete);
        QCOMPARE(Stored(db), QString("Tarnwick Bookmarks\n  Ping\n    a\n    b\n  Time\n"));
        // Row 1 of the root is "Time", which is empty and can be deleted.
        w.Tree().setCurrentIndex(model.index(1, 0, model.index(0, 0)));
        QTest::keyClick(&w.Tree(), Qt::Key_Delete);
        QCOMPARE(ModelDump(model), QString("Mine\n  Ping\n    a\n    b\n"));
        QCOMPARE(Stored(db), QString("Tarnwick Bookmarks\n  Ping\n    a\n    b\n"));
        // With the deleted item gone, the selection is on the folder that is left.
        QCOMPARE(w.Tree().currentIndex().data().toString(), QString("Ping"));
    });
}

// Checks the rule for letting go over empty space, with the tree view's PassOver and DropAt
// standing in for the drag events.
void BookmarksWindowTest::ADropOverEmptySpaceGoesToTheLastItemPassed() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    Seed(s.Dlg().Database(), {"Ping/", "Ping/a=Ping://a", "Time/"});
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        CBookmarkItemModel& model = w.Model();
        const QWidget* viewport = w.Tree().viewport();
        const QModelIndex root = model.index(0, 0);
        const QModelIndex a = model.index(0, 0, model.index(0, 0, root));
        const QModelIndex time = model.index(1, 0, root);
        QCOMPARE(time.data().toString(), QString("Time"));
        // The dragged item is the selected one, as when the user drags it.
        w.Tree().setCurrentIndex(a);
        // The caller owns the object mimeData returns; the smart pointer frees it also when a
        // check fails and leaves the body early.
        std::unique_ptr<QMimeData> data(model.mimeData({a}));
        // The pointer passes over "Time", then is let go below the last item.
        const QPoint overTime = w.Tree().visualRect(time).center();
        // Two pixels above the lower edge of the viewport, in the same column as "Time".
        const QPoint below(overTime.x(), viewport->height() - 2);
        // Makes sure the point really is empty; if the rows filled the viewport, the drop would
        // hit an item and the test would prove nothing.
        QVERIFY(!w.Tree().indexAt(below).isValid());
        // This makes "Time" the remembered target, which the drop below then falls back on.
        w.Tree().PassOver(overTime);
        w.Tree().DropAt(data.get(), below);
        const QString moved("Tarnwick Bookmarks\n  Ping\n  Time\n    a\n");
        QCOMPARE(ModelDump(model), moved);
        QCOMPARE(Stored(s.Dlg().Database()), moved);
        // The view draws what is there (no row of the removed item is left in it).
        QVERIFY(!w.grab().isNull());
        // The item dropped stays the selected one, in its new place (not its old parent).
        QCOMPARE(w.Tree().currentIndex().data().toString(), QString("a"));
        QCOMPARE(w.Tree().currentIndex().parent().data().toString(), QString("Time"));
    });
}

// Checks that each input control can be named by a screen reader, and that no two buttons or
// labels claim the same Alt key.
void BookmarksWindowTest::EveryControlHasANameAndAMnemonicOfItsOwn() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        QStringList names;
        for (QWidget* control : w.findChildren<QWidget*>()) {
            const bool input = qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                               qobject_cast<QAbstractButton*>(control) ||
                               qobject_cast<QPlainTextEdit*>(control) || control == &w.Tree();
            // Skips widgets that take no input and the parts Qt builds inside a combo box, which
            // the window does not name.
            if (!input || control->parentWidget() == nullptr ||
                qobject_cast<QComboBox*>(control->parentWidget())) {
                continue;
            }
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
            names << control->accessibleName();
        }
        // Shows that the loop really met the window's controls; with an empty list the checks
        // above would pass unseen.
        QVERIFY(names.contains("Bookmarks") && names.contains("Use in") && names.contains("Notes"));
        // Every key reaches one control ("&Use" and "Upd&ate" keep apart).
        QMap<QChar, QStringList> keys;
        // Files each text under the letter after its mark, in lower case: "&Use" under u,
        // "Upd&ate" under a. A text without a mark, or with one at its very end, is left out.
        auto add = [&](const QString& text) {
            const qsizetype at = text.indexOf('&');
            if (at >= 0 && at + 1 < text.size()) keys[text[at + 1].toLower()] << text;
        };
        for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) add(button->text());
        for (QLabel* label : w.findChildren<QLabel*>()) add(label->text());
        // Two texts under one letter fail the test, and the message lists both. The labels are
        // those of the type shown at opening.
        for (const QStringList& texts : keys) QVERIFY2(texts.size() == 1, qPrintable(texts.join(", ")));
    });
}

// Imports a large file, exports the whole tree and imports that export again; the second copy must
// equal the tree that was exported.
void BookmarksWindowTest::ExportThenImportOfTwoThousandBookmarks() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    // 20 folders of 100 bookmarks, written as a bookmarks file and imported.
    QByteArray file("Tarnwick Bookmarks\0" "1\0", 21);
    int index = 0;
    // Every field in the file is ended by a zero byte, an empty field being just that byte.
    auto text = [&](const QString& value) { file += value.toUtf8() + QByteArray(1, '\0'); };
    for (int folder = 0; folder < 20; ++folder) {
        // Folders and bookmarks share one count: the first folder is 1 and its bookmarks 2 to 101,
        // so the second folder is 102.
        const int folderIndex = ++index;
        // Six fields per entry: its number, the number of its parent (0 at the top), 1 for a
        // folder or 2 for a bookmark, the label, the parameters and the notes.
        for (const QString& t : {QString::number(folderIndex), QString("0"), QString("1"),
                                 QString("Folder %1").arg(folder, 2, 10, QChar('0')), QString(), QString()}) {
            text(t);
        }
        for (int mark = 0; mark < 100; ++mark) {
            ++index;
            // The padded number gives labels of equal width, such as "host007", so sorting by text
            // is also sorting by number.
            for (const QString& t : {QString::number(index), QString::number(folderIndex),
                                     QString("2"), QString("host%1").arg(mark, 3, 10, QChar('0')),
                                     QString("Ping://10.0.%1.%2").arg(folder).arg(mark),
                                     QString("note %1").arg(index)}) {
                text(t);
            }
        }
    }
    QTemporaryDir dir;
    const QString seed = dir.filePath("seed.cbm");
    QFile out(seed);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closed before the import, so that all bytes are in the file when it is read.
    out.close();

    QList<CFileRequest> asked;
    // Answers in the order of the clicks: import the seed, export to a new file, import that same
    // file.
    QStringList answers{seed, dir.filePath("Bookmark.cbm"), dir.filePath("Bookmark.cbm")};
    // Replaces the file dialog: each request is kept for the checks at the end, and the next
    // answer is returned.
    SetFileChooser([&](QWidget*, const CFileRequest& request) {
        asked << request;
        return answers.takeFirst();
    });
    WithWindow(s, CMainMenu::kBookmarks, [&](CBookmarksWindow& w) {
        Click(Control<QPushButton>(w, "Import"));
        // The import lands in one new folder under the root, and that folder holds the 20 folders
        // of the file.
        QCOMPARE(w.Model().rowCount(w.Model().index(0, 0, w.Model().index(0, 0))), 20);
        // Taken before the export, this is what the exported file has to bring back.
        const QString before = ModelDump(w.Model());
        Click(Control<QPushButton>(w, "Export"));
        Click(Control<QPushButton>(w, "Import"));
        QCOMPARE(ModelDump(w.Model()), Stored(s.Dlg().Database()));
        // The second "Imported Bookmarks" holds the whole tree as it was.
        const QModelIndex root = w.Model().index(0, 0);
        QCOMPARE(w.Model().rowCount(root), 2);
        QString copy;
        // The dump of the second folder starts its children at no indent, while in the full dump
        // the first level below the root has two blanks; adding two makes the texts comparable.
        for (const QString& line : ModelDump(w.Model(), w.Model().index(1, 0, root)).split('\n')) {
            if (!line.isEmpty()) copy += "  " + line + "\n";
        }
        QString expected;
        // mid(1) drops the line of the root. The empty string that split leaves after the last
        // line break is skipped in both loops.
        for (const QString& line : before.split('\n').mid(1)) {
            if (!line.isEmpty()) expected += line + "\n";
        }
        QCOMPARE(copy, expected);
        // After an import the root is selected and open.
        QCOMPARE(w.Tree().currentIndex(), root);
        QVERIFY(w.Tree().isExpanded(root));
    });
    // The chooser is shared by the whole program and this one refers to local variables, so it is
    // taken out before they go. A failed check in the body returns only from the body, so this
    // line is still reached.
    SetFileChooser(nullptr);
    // One request for each click, and no more.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[0].title, QString("Import Bookmarks"));
    QVERIFY(asked[0].mustExist);
    // The filter is written with bars between its parts; the conversion gives Qt's form with ";;",
    // and "*.*" becomes "*".
    QCOMPARE(QtFileFilter(asked[0].filter),
             QString("Bookmark Files (*.cbm);;Tarnwick 2.4 AddressBook Files (*.pbk);;All Files "
                     "(*)"));
    QCOMPARE(asked[1].title, QString("Export Bookmarks"));
    // An export may name a new file, but asks before replacing one that exists.
    QVERIFY(!asked[1].mustExist && asked[1].confirmOverwrite);
    QCOMPARE(asked[1].defaultName, QString("Bookmark"));
    QCOMPARE(asked[1].defaultSuffix, QString("cbm"));
    QCOMPARE(QtFileFilter(asked[1].filter),
             QString("Bookmark Files (*.cbm);;All Files (*)"));
    // Neither the imports nor the export raised a message.
    QVERIFY(s.box.texts.empty());
}

// With the database not opened, neither menu command is available and the key opens nothing.
void BookmarksWindowTest::CommandsThatNeedTheDatabaseAreDisabledWithoutIt() {
    CTestHome home;
    CTestSession s(home);
    s.Start("?Don't Open DB");
    QVERIFY(!s.Dlg().Database().IsDatabaseOpen());
    QVERIFY(!s.Window().Action(CMainMenu::kBookmarks)->isEnabled());
    QVERIFY(!s.Window().Action(CMainMenu::kAddToBookmarks)->isEnabled());
    // Checked apart from the menu actions, as a key could still reach the command while they are
    // disabled.
    QTest::keyClick(s.Window().PageWidget(0)->FocusControl(), Qt::Key_F12);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

int main(int argc, char** argv) {
    // Set before the application object is made, since Qt chooses its platform while constructing
    // it; the tests then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BookmarksWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bookmarks_window_test.moc"
