// CBookmarksWindow: the modal window "Bookmarks", a view on CBookmarksDlg. The tree on the
// left shows the core's bookmark tree; the pane of fields shows what the logic's layout says
// for the type chosen; the buttons, the "Use in ..." list and "Don't copy &parameters" pass the
// user's actions to the logic, and after each the window shows the logic's state. "&Use" and a
// double-click on a bookmark end it as used; "&Close" and the close box as not used; Enter and
// Escape never end it. RunBookmarksCommand is the main window's side of "&Bookmarks" and
// "&Add to Bookmarks".
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "shell/bookmarks_dlg.h"
#include "gui/bookmark_item_model.h"
#include "gui/bookmark_tree_view.h"
#include "shell/tarnwick_dlg.h"

class CBookmarksWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr char kImportFilter[] =
        "Bookmark Files (*.cbm)|*.cbm|Tarnwick 2.4 AddressBook Files (*.pbk)|*.pbk|All Files "
        "(*.*)|*.*||";
    static constexpr char kExportFilter[] = "Bookmark Files (*.cbm)|*.cbm|All Files (*.*)|*.*||";

    // Opens the logic (OnInitDialog) with the window bound to it.
    CBookmarksWindow(CBookmarksDlg& dlg, QWidget* parent);
    ~CBookmarksWindow() override;

    CBookmarkItemModel& Model() { return *m_model; }
    CBookmarkTreeView& Tree() { return *m_tree; }
    // The close box: the window ends, not used.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildPane(QWidget* pane);
    QPushButton* AddButton(const char* text, const char* name);
    void Connect();
    // Whenever the logic says an action of its changed something: the buttons, the lists and
    // the pane's layout; the pane's values too when the selection moved to a bookmark.
    void ShowState();
    void ShowFields();
    // The controls into the logic's fields; false after "Please enter an integer.".
    bool StoreFields();
    void OnUse();
    void OnImport();
    void OnExport();

    // Not owned: the caller's model, made before the window and gone after it. The widgets below
    // are the window's children: Qt deletes them with it.
    CBookmarksDlg& m_dlg;
    CBookmarkItemModel* m_model;
    CBookmarkTreeView* m_tree;
    bool m_selectionMoved = false;
    bool m_following = false;
    int m_changed = 0;
    QComboBox* m_type;
    QLabel* m_hostLabel;
    QLineEdit* m_host;
    QLabel* m_queryLabel;
    QLineEdit* m_query;
    QLabel* m_searchLabel;
    QComboBox* m_search;
    std::array<QLabel*, 4> m_numberLabels{};
    std::array<QLineEdit*, 4> m_numbers{};
    QGroupBox* m_serviceGroup;
    QButtonGroup m_service;
    QCheckBox* m_synchronize;
    QGroupBox* m_protocolGroup;
    QButtonGroup m_protocol;
    QGroupBox* m_scanGroup;
    QButtonGroup m_scan;
    QPlainTextEdit* m_notes;
    QComboBox* m_useIn;
    QCheckBox* m_dontCopy;
    QPushButton* m_use;
    QPushButton* m_newFolder;
    QPushButton* m_newBookmark;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_update;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_close;
};

// "&Bookmarks" (addToBookmarks false) or "&Add to Bookmarks" of the main window: the window
// for the current tab, modal over parent, and its result applied when it was used.
void RunBookmarksCommand(QWidget* parent, CTarnwickDlg& dlg, bool addToBookmarks);
