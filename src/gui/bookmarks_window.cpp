/*
 * Lays out the window's controls and keeps them in step with a CBookmarksDlg in both directions.
 * User actions go straight to the logic, and its change notification runs ShowState, which sets
 * buttons, lists and the visible pane rows. Field values travel separately: ShowFields copies the
 * logic's pane into the controls, StoreFields copies them back before an action that needs them.
 * Two flags join the halves: m_following stops a tree change made by the code from being reported
 * back as the user's, and m_selectionMoved asks the next ShowState to reload the fields.
 * RunBookmarksCommand makes the logic first, runs the window on it and applies the outcome after
 * the window is gone.
 */
#include "gui/bookmarks_window.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bookmarks/parameter_string.h"
#include "foundation/message_box.h"
#include "gui/screen_fit.h"
#include "gui/file_chooser.h"
#include "gui/qt_outputs.h"
#include "shell/bookmarks_command.h"

namespace {

// Makes an accessible name from a label text by dropping the mnemonic mark and the colon:
// "Bookmark &Type:" would become "Bookmark Type".
QString Plain(QString text) {
    return text.remove('&').remove(':');
}

// A choice shown as none checked when it is -1.
void Check(QButtonGroup& group, int choice) {
    // An exclusive group does not let its checked button be unchecked, so with it on the choice -1
    // would leave the old button checked.
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons()) button->setChecked(group.id(button) == choice);
    group.setExclusive(true);
}

// Ids count up from 0 in the order of texts, and these ids are what the pane stores: in the
// service group "SNTP" is 2. Reordering the texts would change the meaning of stored values. The
// box owns the buttons; group only refers to them.
QGroupBox* ChoiceGroup(const char* title, std::initializer_list<const char*> texts,
                       QButtonGroup& group, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(box);
    int id = 0;
    for (const char* text : texts) {
        auto* button = new QRadioButton(text, box);
        button->setAccessibleName(text);
        group.addButton(button, id++);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return box;
}

}  // namespace

CBookmarksWindow::CBookmarksWindow(CBookmarksDlg& dlg, QWidget* parent)
    : QDialog(parent), m_dlg(dlg) {
    setWindowTitle("Bookmarks");
    setSizeGripEnabled(true);
    // The model is made before the view, which takes a reference to it.
    m_model = new CBookmarkItemModel(m_dlg, this);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_tree = new CBookmarkTreeView(m_dlg, *m_model, this);
    m_tree->setAccessibleName("Bookmarks");
    left->addWidget(m_tree, 1);
    m_useIn = new QComboBox(this);
    m_useIn->setAccessibleName("Use in");
    for (std::string_view choice : CBookmarksDlg::kUseIn) m_useIn->addItem(ToQt(choice));
    m_dontCopy = new QCheckBox("Don't copy &parameters", this);
    m_dontCopy->setAccessibleName("Don't copy parameters");
    m_use = new QPushButton("&Use", this);
    auto* useRow = new QHBoxLayout;
    useRow->addWidget(m_useIn, 1);
    useRow->addWidget(m_use);
    left->addLayout(useRow);
    left->addWidget(m_dontCopy);
    layout->addLayout(left, 1);

    auto* pane = new QWidget(this);
    BuildPane(pane);
    layout->addWidget(pane, 1);

    auto* buttons = new QVBoxLayout;
    m_newFolder = AddButton("New F&older", "New Folder");
    m_newBookmark = AddButton("New &Bookmark", "New Bookmark");
    m_rename = AddButton("&Rename", "Rename");
    m_delete = AddButton("&Delete", "Delete");
    m_update = AddButton("Upd&ate", "Update");
    m_import = AddButton("&Import", "Import");
    m_export = AddButton("&Export", "Export");
    m_close = AddButton("&Close", "Close");
    for (QPushButton* button : {m_newFolder, m_newBookmark, m_rename, m_delete, m_update,
                                m_import, m_export}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    m_use->setAccessibleName("Use");
    m_use->setAutoDefault(false);

    // The order matters: Connect reaches into the widgets, so they all exist by now, and it comes
    // before OnInitDialog so that what the logic reports while opening already reaches the window.
    Connect();
    m_dlg.OnInitDialog();
    // ShowState skips the fields while the type list is disabled, as on a folder, so they are
    // filled once here whatever is selected.
    ShowFields();
    ResizeWithinScreen(*this, {760, 440});
}

CBookmarksWindow::~CBookmarksWindow() {
    // The logic outlives the window and its notification holds this pointer, so it is cut before
    // any widget goes.
    m_dlg.Changed().Disconnect(m_changed);
    // The view goes before the model it shows.
    delete m_tree;
    m_tree = nullptr;
}

// The button becomes a child of the window but is placed in no layout; the caller does that. The
// accessible name is given apart from the text, which carries the mnemonic mark.
QPushButton* CBookmarksWindow::AddButton(const char* text, const char* name) {
    auto* button = new QPushButton(text, this);
    button->setAccessibleName(name);
    // Enter presses no button of this window.
    button->setAutoDefault(false);
    return button;
}

void CBookmarksWindow::BuildPane(QWidget* pane) {
    auto* form = new QFormLayout(pane);
    form->setContentsMargins(0, 0, 0, 0);
    m_type = new QComboBox(pane);
    for (std::string_view type : kBookmarkTypes) m_type->addItem(ToQt(type));
    auto* typeLabel = new QLabel("Bookmark &Type:", pane);
    typeLabel->setBuddy(m_type);
    m_type->setAccessibleName("Bookmark Type");
    form->addRow(typeLabel, m_type);

    // Adds a row whose label is kept in the member passed by reference. The text is set later,
    // since it can depend on the type; the buddy link lets the loop below find the field from its
    // label.
    auto row = [&](QLabel*& label, QWidget* field) {
        label = new QLabel(pane);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    m_host = new QLineEdit(pane);
    row(m_hostLabel, m_host);
    m_query = new QLineEdit(pane);
    row(m_queryLabel, m_query);
    m_search = new QComboBox(pane);
    for (std::string_view type : kBookmarkSearchTypes) m_search->addItem(ToQt(type));
    row(m_searchLabel, m_search);
    m_searchLabel->setText("Type of Search:");
    m_search->setAccessibleName("Type of Search");
    // The index order is shared with the array in ShowFields, the texts in StoreFields and the
    // kPane constants; all must change together.
    for (std::size_t index = 0; index < m_numbers.size(); ++index) {
        m_numbers[index] = new QLineEdit(pane);
        row(m_numberLabels[index], m_numbers[index]);
    }
    m_numberLabels[kPaneTimeout]->setText("Timeout:");
    m_numberLabels[kPanePacketSize]->setText("Packet Size:");
    m_numbers[kPaneTimeout]->setAccessibleName("Timeout");
    m_numbers[kPanePacketSize]->setAccessibleName("Packet Size");
    // The labels of the first type until a type is shown.
    const CPaneLayout first = PaneLayout(kPingType);
    const std::pair<QLabel*, QString> labels[] = {
        {m_hostLabel, ToQt(first.hostLabel)},
        {m_queryLabel, "Query:"},
        {m_numberLabels[kPaneSecond], ToQt(first.secondLabel)},
        {m_numberLabels[kPaneThird], ToQt(first.thirdLabel)}};
    // ShowState leaves a label alone when the layout has no text for it, so each starts with a
    // text and its field with a matching name.
    for (const auto& [label, text] : labels) {
        label->setText(text);
        label->buddy()->setAccessibleName(Plain(text));
    }

    m_serviceGroup = ChoiceGroup("Service", {"Time", "Daytime", "SNTP"}, m_service, pane);
    form->addRow(m_serviceGroup);
    m_synchronize = new QCheckBox("Synchronize local clock", pane);
    m_synchronize->setAccessibleName("Synchronize local clock");
    form->addRow(m_synchronize);
    m_protocolGroup = ChoiceGroup("Protocol", {"UDP", "TCP"}, m_protocol, pane);
    form->addRow(m_protocolGroup);
    m_scanGroup = ChoiceGroup("Type of Scan", {"Scan Ports", "Resolve Addresses", "Ping Addresses"},
                              m_scan, pane);
    form->addRow(m_scanGroup);

    m_notes = new QPlainTextEdit(pane);
    m_notes->setAccessibleName("Notes");
    // Tab moves on to the next control instead of being typed into the notes.
    m_notes->setTabChangesFocus(true);
    auto* notesLabel = new QLabel("&Notes:", pane);
    notesLabel->setBuddy(m_notes);
    form->addRow(notesLabel);
    form->addRow(m_notes);
}

void CBookmarksWindow::Connect() {
    // The id returned is kept for the destructor to disconnect with.
    m_changed = m_dlg.Changed().Connect([this] { ShowState(); });
    connect(m_model, &CBookmarkItemModel::SelectionChanged, this, [this] {
        // The logic moved the selection itself. The next ShowState reloads the fields, while
        // m_following keeps the currentChanged handler from selecting the same item again.
        m_selectionMoved = true;
        m_following = true;
        m_tree->setCurrentIndex(m_model->IndexOf(m_dlg.Tree().Selected()));
        m_following = false;
    });
    connect(m_model, &CBookmarkItemModel::ItemChanged, this,
            [this](const QModelIndex& index, bool editing, bool expanded) {
                m_following = true;
                // The guard keeps the expanded and collapsed handlers from passing this back to
                // the logic as a user's action.
                if (m_tree->isExpanded(index) != expanded) m_tree->setExpanded(index, expanded);
                m_following = false;
                // Before the window is visible no editor is opened here; showEvent does it then.
                // While the model is committing an edit, the label is not opened again.
                if (editing && isVisible() && !m_model->Committing()) m_tree->EditLabel(index);
            });
    connect(m_model, &CBookmarkItemModel::DropRefused, this, [] { QApplication::beep(); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Only the user's own moves go on: not those made by the code, nor those the view
                // makes while the model updates its rows.
                if (m_following || m_model->Updating()) return;
                m_dlg.Tree().Select(CBookmarkItemModel::ItemOf(current));
                // Set before OnSelChanged, so that a ShowState run during that call already
                // reloads the fields.
                m_selectionMoved = true;
                m_dlg.OnSelChanged();
            });
    // Builds one handler for each direction; the outer call fixes expanded, the inner function
    // receives the index.
    auto expansion = [this](bool expanded) {
        return [this, expanded](const QModelIndex& index) {
            if (m_following || m_model->Updating()) return;
            CBookmarkItem* item = CBookmarkItemModel::ItemOf(index);
            if (!item) return;
            m_dlg.Tree().Expand(item, expanded);
            m_dlg.OnItemExpanded(item, expanded);
        };
    };
    connect(m_tree, &QTreeView::expanded, this, expansion(true));
    connect(m_tree, &QTreeView::collapsed, this, expansion(false));
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // Edits in the pane are stored first, so a number that is refused stops the double-click
        // as it stops "&Use".
        if (!StoreFields()) return;
        m_dlg.OnDoubleClick(CBookmarkItemModel::ItemOf(index));
        // Only a double-click the logic took as use ends the window; otherwise it stays open.
        if (m_dlg.Used()) accept();
    });
    // QComboBox::activated reports only the user's choice, so the setCurrentIndex calls in
    // ShowState do not come back through this or the next connection.
    connect(m_type, &QComboBox::activated, this, [this](int type) { m_dlg.OnTypeChanged(type); });
    connect(m_useIn, &QComboBox::activated, this, [this](int choice) { m_dlg.SetUseIn(choice); });
    // Unlike activated, toggled also fires when ShowState sets the box, but then it only hands
    // back the value just read from the logic.
    connect(m_dontCopy, &QCheckBox::toggled, this,
            [this](bool on) { m_dlg.SetDontCopyParameters(on); });
    connect(m_use, &QPushButton::clicked, this, [this] { OnUse(); });
    // Turns a member function of the logic into a click handler, for the buttons that need no
    // fields stored first.
    auto command = [this](void (CBookmarksDlg::*action)()) {
        return [this, action] { (m_dlg.*action)(); };
    };
    connect(m_newFolder, &QPushButton::clicked, this, command(&CBookmarksDlg::OnNewFolder));
    connect(m_newBookmark, &QPushButton::clicked, this, command(&CBookmarksDlg::OnNewBookmark));
    connect(m_rename, &QPushButton::clicked, this, command(&CBookmarksDlg::OnRename));
    connect(m_delete, &QPushButton::clicked, this, command(&CBookmarksDlg::OnDelete));
    connect(m_update, &QPushButton::clicked, this, [this] {
        if (StoreFields()) m_dlg.OnUpdate();
    });
    connect(m_import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(m_export, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_close, &QPushButton::clicked, this, &CBookmarksWindow::reject);
}

void CBookmarksWindow::ShowState() {
    const CBookmarksDlg::CButtons& buttons = m_dlg.Buttons();
    m_newFolder->setEnabled(buttons.newFolder);
    m_newBookmark->setEnabled(buttons.newBookmark);
    m_rename->setEnabled(buttons.rename);
    m_delete->setEnabled(buttons.deleteItem);
    m_update->setEnabled(buttons.update);
    m_useIn->setCurrentIndex(m_dlg.UseIn());
    m_dontCopy->setChecked(m_dlg.DontCopyParameters());
    m_type->setEnabled(m_dlg.TypeListEnabled());
    // The exchange clears the flag even when the type list is disabled. Without a selection move
    // the fields are left alone, so values typed but not yet stored survive other changes, such as
    // a new type.
    if (std::exchange(m_selectionMoved, false) && m_dlg.TypeListEnabled()) ShowFields();
    m_type->setCurrentIndex(m_dlg.Type());

    const CPaneLayout layout = m_dlg.Layout();
    auto show = [](bool shown, std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) widget->setVisible(shown);
    };
    show(layout.host, {m_hostLabel, m_host});
    show(layout.query, {m_queryLabel, m_query});
    // The protocol choice is shown only together with the search type.
    show(layout.nslookup, {m_searchLabel, m_search, m_protocolGroup});
    show(layout.numbers, {m_numberLabels[0], m_numbers[0], m_numberLabels[1], m_numbers[1],
                          m_numberLabels[2], m_numbers[2], m_numberLabels[3], m_numbers[3]});
    show(layout.time, {m_serviceGroup, m_synchronize});
    show(layout.netscanner, {m_scanGroup});
    auto label = [](QLabel* shown, QWidget* field, std::string_view text) {
        // An empty text keeps the last label and name, so a field the layout does not label is
        // never left nameless.
        if (text.empty()) return;
        shown->setText(ToQt(text));
        field->setAccessibleName(Plain(ToQt(text)));
    };
    label(m_hostLabel, m_host, layout.hostLabel);
    label(m_queryLabel, m_query, layout.queryLabel);
    label(m_numberLabels[kPaneSecond], m_numbers[kPaneSecond], layout.secondLabel);
    label(m_numberLabels[kPaneThird], m_numbers[kPaneThird], layout.thirdLabel);
}

void CBookmarksWindow::ShowFields() {
    const CBookmarkPane& pane = m_dlg.Pane();
    m_host->setText(ToQt(pane.host));
    m_query->setText(ToQt(pane.query));
    // findText gives -1 for a type that is not in the list, and the list then shows no choice.
    const int search = m_search->findText(ToQt(pane.searchType));
    if (search >= 0) {
        m_search->setCurrentIndex(search);
    } else {
        m_search->setCurrentIndex(-1);
    }
    // All four numbers are filled, also those of hidden rows, because StoreFields reads all four
    // back.
    const std::int32_t numbers[] = {pane.timeout, pane.second, pane.third, pane.packetSize};
    for (std::size_t index = 0; index < m_numbers.size(); ++index) {
        m_numbers[index]->setText(QString::number(numbers[index]));
    }
    Check(m_service, pane.service);
    m_synchronize->setChecked(pane.synchronize != 0);
    Check(m_protocol, pane.protocol);
    Check(m_scan, pane.scanType);
    m_notes->setPlainText(ToQt(pane.notes));
}

// When a number is refused, host, query and search type are already in the pane, but the choices
// and notes below are not.
bool CBookmarksWindow::StoreFields() {
    CBookmarkPane& pane = m_dlg.Pane();
    pane.host = FromQt(m_host->text());
    pane.query = FromQt(m_query->text());
    pane.searchType = FromQt(m_search->currentText());
    std::array<std::string, 4> texts;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        texts[index] = FromQt(m_numbers[index]->text());
    }
    // The result is the index of the refused field, or negative when all four were read; it is
    // used directly as an index into m_numbers.
    const int refused = ReadPaneNumbers({texts[0], texts[1], texts[2], texts[3]}, pane);
    if (refused >= 0) {
        ShowMessageBox(kPaneNotAnInteger, EMessageIcon::Exclamation);
        m_numbers[refused]->setFocus();
        // With the text selected, typing replaces the refused value.
        m_numbers[refused]->selectAll();
        return false;
    }
    // checkedId gives -1 when no button is checked, the same value Check takes, so an unset choice
    // survives a round trip.
    pane.service = m_service.checkedId();
    pane.synchronize = m_synchronize->isChecked() ? 1 : 0;
    pane.protocol = m_protocol.checkedId();
    pane.scanType = m_scan.checkedId();
    pane.notes = FromQt(m_notes->toPlainText());
    return true;
}

void CBookmarksWindow::OnUse() {
    if (!StoreFields()) return;
    m_dlg.OnUse();
    accept();
}

void CBookmarksWindow::OnImport() {
    CFileRequest request{"Import Bookmarks", kImportFilter, true};
    request.kind = CFileFolders::kBookmarks;
    request.defaultName = "Bookmark";
    request.defaultSuffix = "cbm";
    // An empty path means that no file was chosen, and nothing is imported.
    const QString path = ChooseFile(this, request);
    if (path.isEmpty()) return;
    m_dlg.OnImport(FromQt(path));
}

void CBookmarksWindow::OnExport() {
    CFileRequest request{"Export Bookmarks", kExportFilter, false};
    request.kind = CFileFolders::kBookmarks;
    request.defaultName = "Bookmark";
    request.defaultSuffix = "cbm";
    request.confirmOverwrite = true;
    const QString path = ChooseFile(this, request);
    if (path.isEmpty()) return;
    m_dlg.OnExport(FromQt(path));
}

// QDialog's own handler would reject on Escape and click a default button on Enter, so these keys
// are accepted here and every other key goes on to it.
void CBookmarksWindow::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape neither end the window nor press a button, also with Alt.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: event->accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

void CBookmarksWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A new bookmark handed over at opening has its label open for editing.
    if (CBookmarkItem* edited = m_dlg.Tree().EditedItem()) {
        m_tree->EditLabel(m_model->IndexOf(edited));
    }
}

// The Close button is connected here too. The logic is told before QDialog::reject ends the modal
// loop.
void CBookmarksWindow::reject() {
    // The close box; Escape never comes here (keyPressEvent keeps it).
    m_dlg.OnClose();
    QDialog::reject();
}

void RunBookmarksCommand(QWidget* parent, CTarnwickDlg& dlg, bool addToBookmarks) {
    const std::optional<CBookmarksCommand> command = BookmarksCommand(dlg, addToBookmarks);
    if (!command) return;
    // Declared outside the block so that it outlives the window, which holds a reference to it.
    CBookmarksDlg bookmarks(dlg.Database(), command->functionName, command->newBookmark);
    {
        CBookmarksWindow window(bookmarks, parent);
        window.exec();
    }
    // Runs after the window is destroyed. The result of exec is not looked at: bookmarks itself
    // carries the outcome.
    ApplyBookmarksResult(dlg, *command, bookmarks);
}
