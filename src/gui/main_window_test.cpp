// The window as a user meets it, offscreen and without network: the keys and the enable states
// of buttons and menu items, Stop and Clear, the placement, the list columns and the remembered
// function through the settings file, and the messages for input a page refuses.
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "gui/file_chooser.h"
#include "foundation/result_columns.h"
#include "gui/qt_message_box.h"
#include "gui/test_gui_session.h"
#include "netscan/address_range_dlg.h"
#include "shell/list_columns.h"

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void CtrlTabWrapsThroughTheMainWindow_data();
    void CtrlTabWrapsThroughTheMainWindow();
    void MenuAndButtonStatesFollowTheWindow();
    void EscStopsARunAndClearCollapses();
    void PlacementColumnsAndTabSurviveARestart();
    void OffScreenPlacementComesBackOntoTheScreen();
    void RememberLastFunctionMinusOneAlwaysShowsPing();
    void RefusedInputShowsTheMessageAndTheWindowStaysUsable_data();
    void RefusedInputShowsTheMessageAndTheWindowStaysUsable();
    void DBScannerRunFillsTheListThroughTheWidgets();
    void EveryControlHasANameAndTheMnemonicsOfAPageAreUnique();
    void PortRangeDialogKeepsTheRangeInOrder();
    void AddressRangeDialogTakesARangeOrAChosenFile();
    void AddressRangeDialogWarnsOverItself();
    void TextPaneShowsWhatItKeeps();
    void ListColumnsWidenToTheirFirstRows();
    void TheCommandLineFillsThePageAndItsStartUpKeysCount();
    void ProbesAtOnceTypedReachesThePageAndItsParameterString_data();
    void ProbesAtOnceTypedReachesThePageAndItsParameterString();
    void TheCoresLoopGoesOnWhileAMessageBoxIsOpen();
};

void MainWindowTest::CtrlTabWrapsThroughTheMainWindow_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("expected");
    QTest::newRow("DBScanner to Ping") << 8 << false << 0;
    QTest::newRow("Ping back to DBScanner") << 0 << true << 8;
    QTest::newRow("WhoIs to NSLookUp") << 3 << false << 4;
    QTest::newRow("NSLookUp back to WhoIs") << 4 << true << 3;
}

void MainWindowTest::CtrlTabWrapsThroughTheMainWindow() {
    QFETCH(int, start);
    QFETCH(bool, shift);
    QFETCH(int, expected);
    CTestHome home;
    CTestSession s(home);
    s.Start();
    QTest::mouseClick(s.Window().Tabs(), Qt::LeftButton, {},
                      s.Window().Tabs()->tabRect(start).center());
    QCOMPARE(s.Dlg().SelectedFunction(), start);
    QWidget* focus = s.Window().PageWidget(start)->FocusControl();
    QTest::keyClick(focus, Qt::Key_Tab,
                    shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QCOMPARE(s.Dlg().SelectedFunction(), expected);
    QCOMPARE(s.Window().Tabs()->currentIndex(), expected);
    QVERIFY(s.Window().PageWidget(expected)->isVisible());
    QVERIFY(s.Window().windowTitle().startsWith(s.Window().Tabs()->tabText(expected)));
}

void MainWindowTest::MenuAndButtonStatesFollowTheWindow() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    CMainWindow& w = s.Window();
    struct CRow {
        int tab;
        CMainMenu::ECommand command;
        bool collapsed;  // enabled before the first run
    };
    const CRow rows[] = {
        {0, CMainMenu::kSave, false},          {0, CMainMenu::kCopyResults, false},
        {0, CMainMenu::kOutputFont, false},    {2, CMainMenu::kOutputFont, true},
        {6, CMainMenu::kOutputFont, true},     {7, CMainMenu::kOutputFont, false},
        {2, CMainMenu::kFind, false},          {8, CMainMenu::kAddToBookmarks, false},
        {3, CMainMenu::kAddToBookmarks, true}, {0, CMainMenu::kExit, true},
        {0, CMainMenu::kCompactDatabase, true},
    };
    for (const CRow& row : rows) {
        s.Dlg().SelectFunction(row.tab);
        QVERIFY(w.Action(row.command));
        QCOMPARE(w.Action(row.command)->isEnabled(), row.collapsed);
    }
    s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
    QVERIFY(w.GoButton()->isEnabled());
    QVERIFY(!w.StopButton()->isEnabled());
    QVERIFY(RunAndWait(s));
    QVERIFY(w.IsExpanded());
    QVERIFY(w.Action(CMainMenu::kSave)->isEnabled());
    QVERIFY(!w.Action(CMainMenu::kFind)->isEnabled());  // not on a list tab
    s.Dlg().SelectFunction(CTarnwickDlg::kFinger);
    QVERIFY(w.Action(CMainMenu::kFind)->isEnabled());
    QVERIFY(w.Action(CMainMenu::kOutputFont)->isEnabled());
    QVERIFY(!w.Action(CMainMenu::kFindNext)->isEnabled());  // nothing searched yet
    // Enter presses Go from a field.
    s.Dlg().SelectFunction(CTarnwickDlg::kFinger);
    QTest::keyClick(w.PageWidget(CTarnwickDlg::kFinger)->FocusControl(), Qt::Key_Return);
    QCOMPARE(s.box.texts.back(), std::string("Please, enter a host name or address"));
    // The keys the menu shows are the window's own: Ctrl+Shift+T toggles the trace files.
    const bool trace = s.Dlg().TraceFiles();
    QTest::keyClick(w.PageWidget(CTarnwickDlg::kFinger)->FocusControl(), Qt::Key_T,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.Dlg().TraceFiles(), !trace);
    QCOMPARE(w.Status().Text(), QString(trace ? "Trace OFF" : "Trace ON"));
}

void MainWindowTest::EscStopsARunAndClearCollapses() {
    CTestHome home;
    home.WriteSettings(
        "[DBScanner]\nScan Protocols=dword:0\nScan Services=dword:1\n"
        "Start With Service=dword:1\nEnd With Service=dword:65535\n[Options]\n"
        "RememberLastFunction=dword:8\n");
    CTestSession s(home);
    s.Start();
    CMainWindow& w = s.Window();
    Click(w.GoButton());
    QVERIFY(s.Dlg().IsBusy());
    QVERIFY(w.StopButton()->isEnabled());
    QVERIFY(!w.GoButton()->isEnabled());
    QVERIFY(!w.PageWidget(CTarnwickDlg::kDBScanner)->FocusControl()->isEnabled());
    QTRY_VERIFY(w.List(CTarnwickDlg::kDBScanner)->RowCount() > 3);
    QTest::keyClick(w.StopButton(), Qt::Key_Escape);
    QVERIFY(WaitIdle(s, 2000));
    QCOMPARE(w.Status().Text(), QString("Ready"));
    const int rows = w.List(CTarnwickDlg::kDBScanner)->RowCount();
    QTest::qWait(100);
    QCOMPARE(w.List(CTarnwickDlg::kDBScanner)->RowCount(), rows);  // nothing after Stop

    // Clear collapses the window and empties the host fields; the next run expands it again.
    s.Dlg().SelectFunction(CTarnwickDlg::kFinger);
    auto* host = FindControl<QComboBox>(w.PageWidget(CTarnwickDlg::kFinger), "Host or Address");
    TypeInto(host, "somewhere");
    const int expandedHeight = w.height();
    Click(w.ClearButton());
    QVERIFY(!w.IsExpanded());
    QVERIFY(w.height() < expandedHeight);
    QCOMPARE(host->currentText(), QString());
    QVERIFY(!w.Action(CMainMenu::kSave)->isEnabled());
    s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
    Click(w.GoButton());
    QVERIFY(w.IsExpanded());
    QCOMPARE(w.height(), expandedHeight);
    s.Dlg().Stop();
}

void MainWindowTest::PlacementColumnsAndTabSurviveARestart() {
    CTestHome home;
    {
        CTestSession s(home);
        s.Start();
        CMainWindow& w = s.Window();
        s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
        QVERIFY(RunAndWait(s));
        w.move(40, 30);
        w.resize(760, 500);
        w.List(CTarnwickDlg::kDBScanner)->header()->resizeSection(1, 111);
        s.Dlg().SelectFunction(CTarnwickDlg::kTime);
        s.Close();
    }
    const std::string settings = home.ReadSettings();
    QVERIFY2(settings.find("Expanded Height=dword:500") != std::string::npos, settings.c_str());
    QVERIFY2(settings.find("RememberLastFunction=dword:6") != std::string::npos, settings.c_str());
    QVERIFY2(settings.find("Windowplacement=sz:0, 1, ") != std::string::npos, settings.c_str());
    {
        CTestSession s(home);
        s.Start();
        CMainWindow& w = s.Window();
        QCOMPARE(s.Dlg().SelectedFunction(), int(CTarnwickDlg::kTime));
        QCOMPARE(w.Placement().normal.left, 40);
        QCOMPARE(w.Placement().normal.top, 30);
        QCOMPARE(w.width(), 760);
        QCOMPARE(w.List(CTarnwickDlg::kDBScanner)->columnWidth(1), 111);
        s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
        Click(w.GoButton());
        QCOMPARE(w.height(), 500);
        s.Dlg().Stop();
    }
}

void MainWindowTest::OffScreenPlacementComesBackOntoTheScreen() {
    CTestHome home;
    home.WriteSettings("[Window]\nWindowplacement=sz:0, 1, -1, -1, -1, -1, 9000, 7000, 9700, 7300\n"
                       "[Options]\nHide Animation=sz:Yes\nHide Status Lights=sz:yes\n");
    CTestSession s(home);
    s.Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(s.Window().pos()));
    QVERIFY(s.Window().isVisible());
    // The switches of the start: "Yes" hides the animation, "yes" is not "Yes".
    QVERIFY(!FindControl<QLabel>(&s.Window(), "Activity")->isVisible());
    QVERIFY(FindControl<QWidget>(&s.Window(), "Status lights")->isVisible());
}

void MainWindowTest::RememberLastFunctionMinusOneAlwaysShowsPing() {
    CTestHome home;
    home.WriteSettings("[Options]\nRememberLastFunction=dword:-1\n");
    for (int run = 0; run < 2; ++run) {
        CTestSession s(home);
        s.Start();
        QCOMPARE(s.Dlg().SelectedFunction(), int(CTarnwickDlg::kPing));
        QCOMPARE(s.Window().Tabs()->currentIndex(), 0);
        s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
        s.Close();
        QVERIFY(home.ReadSettings().find("RememberLastFunction=dword:-1") != std::string::npos);
    }
}

void MainWindowTest::RefusedInputShowsTheMessageAndTheWindowStaysUsable_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("Ping without a host") << 0 << "Host or Address" << ""
                                         << "Please, enter a host name or address";
    QTest::newRow("Finger without a host") << 2 << "Host or Address" << "   "
                                           << "Please, enter a host name or address";
    QTest::newRow("NSLookUp without a name server")
        << 4 << "Query" << "example.test" << "A name server is required for this action!";
    QTest::newRow("NetScanner reversed range")
        << 7 << "Address Range" << "10.0.0.9 - 10.0.0.1"
        << "The first address of the range is above its last address:\r\n10.0.0.9 - 10.0.0.1";
    QTest::newRow("NetScanner port abc") << 7 << "Port Range" << "abc"
                                         << "The port range is neither a range of ports from 1 "
                                            "to 65535 nor a file that can be read:\r\nabc";
}

void MainWindowTest::RefusedInputShowsTheMessageAndTheWindowStaysUsable() {
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, message);
    CTestHome home;
    home.WriteSettings("[Name Server LookUp]\nSearch Type=dword:1\n[NetScanner]\nType of Scan=dword:0\n");
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(tab);
    CPageWidget* page = s.Window().PageWidget(tab);
    if (tab == CTarnwickDlg::kNetScanner) {
        // The other of the two texts is a good one, so the message is about this one.
        TypeInto(FindControl<QComboBox>(page, "Address Range"), "127.0.0.1");
        TypeInto(FindControl<QComboBox>(page, "Port Range"), "7");
    }
    QWidget* field = FindControl<QWidget>(page, control);
    QVERIFY(field);
    TypeInto(field, text);
    Click(s.Window().GoButton());
    QCOMPARE(s.box.texts.size(), std::size_t(1));
    QCOMPARE(ToQt(s.box.texts.front()), message);
    QVERIFY(!s.Dlg().IsBusy());
    QVERIFY(s.Window().GoButton()->isEnabled());
    QVERIFY(page->FocusControl()->isEnabled());
}

void MainWindowTest::DBScannerRunFillsTheListThroughTheWidgets() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
    CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kDBScanner);
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->text() == "Sc&an Services") Click(button);
    }
    TypeInto(FindControl<QSpinBox>(page, "Start with service"), "20");
    TypeInto(FindControl<QSpinBox>(page, "End with service"), "25");
    QVERIFY(RunAndWait(s));
    CListView* list = s.Window().List(CTarnwickDlg::kDBScanner);
    QVERIFY(list->RowCount() > 0);
    QCOMPARE(list->headerItem()->text(0), QString("Port"));
    bool ssh = false;
    for (int row = 0; row < list->RowCount(); ++row) {
        const int port = std::stoi(list->GetCell(row, kServicePort));
        QVERIFY(port >= 20 && port <= 25);
        ssh = ssh || (port == 22 && list->GetCell(row, kServiceName) == "ssh");
    }
    QVERIFY(ssh);
}

namespace {

// The mnemonic letter of a text with "&", or 0.
QChar Mnemonic(const QString& text) {
    const qsizetype amp = text.indexOf('&');
    return amp >= 0 && amp + 1 < text.size() ? text[amp + 1].toLower() : QChar();
}

}  // namespace

void MainWindowTest::EveryControlHasANameAndTheMnemonicsOfAPageAreUnique() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    CMainWindow& w = s.Window();
    for (int tab = 0; tab < CTarnwickDlg::kFunctionCount; ++tab) {
        CPageWidget* page = w.PageWidget(tab);
        QSet<QWidget*> labelled;
        QMap<QChar, QString> mnemonics;
        auto addMnemonic = [&](const QString& text) {
            const QChar key = Mnemonic(text);
            if (key.isNull()) return;
            QVERIFY2(!mnemonics.contains(key),
                     qPrintable(QString("%1: %2 and %3").arg(tab).arg(mnemonics[key], text)));
            mnemonics[key] = text;
        };
        for (QPushButton* button : {w.GoButton(), w.StopButton(), w.ClearButton()})
            addMnemonic(button->text());
        for (QAction* menu : w.menuBar()->actions()) addMnemonic(menu->text());
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->buddy()) labelled.insert(label->buddy());
            addMnemonic(label->text());
        }
        for (QWidget* control : page->findChildren<QWidget*>()) {
            auto* button = qobject_cast<QAbstractButton*>(control);
            if (button) addMnemonic(button->text());
            if (auto* group = qobject_cast<QGroupBox*>(control)) addMnemonic(group->title());
            const bool input = qobject_cast<QComboBox*>(control) ||
                               qobject_cast<QAbstractSpinBox*>(control) ||
                               (qobject_cast<QLineEdit*>(control) &&
                                !qobject_cast<QComboBox*>(control->parentWidget()) &&
                                !qobject_cast<QAbstractSpinBox*>(control->parentWidget()));
            if (!input && !button) continue;
            const bool named = !control->accessibleName().isEmpty() || labelled.contains(control) ||
                               (button && !button->text().isEmpty());
            QVERIFY2(named, qPrintable(QString("tab %1: %2").arg(tab).arg(control->metaObject()->className())));
        }
    }
}

void MainWindowTest::PortRangeDialogKeepsTheRangeInOrder() {
    CTestHome home;
    home.WriteSettings("[NetScanner]\nType of Scan=dword:0\nPort Recent List=sz:10 - 12;\n");
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(CTarnwickDlg::kNetScanner);
    CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kNetScanner);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = dialog->windowTitle();
        auto* from = FindControl<QSpinBox>(dialog, "From Port");
        auto* to = FindControl<QSpinBox>(dialog, "To Port");
        QCOMPARE(from->value(), 10);
        QCOMPARE(to->value(), 12);
        from->stepBy(5);  // past To: To moves along
        QCOMPARE(to->value(), 15);
        to->stepBy(-20);  // below From and below 1: both stay at 1
        QCOMPARE(from->value(), 1);
        QCOMPARE(to->value(), 1);
        from->stepBy(79);
        dialog->accept();
    });
    Click(FindControl<QAbstractButton>(page, "Choose the port range"));
    QCOMPARE(shown, QString("Port Range"));
    QCOMPARE(FindControl<QComboBox>(page, "Port Range")->currentText(), QString("80 - 80"));
}

void MainWindowTest::AddressRangeDialogTakesARangeOrAChosenFile() {
    CTestHome home;
    home.WriteSettings("[NetScanner]\nAddress Recent List=sz:10.0.0.1 - 10.0.0.9;\n");
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(CTarnwickDlg::kNetScanner);
    CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kNetScanner);
    CFileRequest asked;
    SetFileChooser([&](QWidget*, const CFileRequest& request) {
        asked = request;
        return QString("/etc/hosts");
    });
    QString from, to;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        from = FindControl<QLineEdit>(dialog, "From Address")->text().remove(' ');
        to = FindControl<QLineEdit>(dialog, "To Address")->text().remove(' ');
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == "Use &File:") Click(button);
        }
        Click(FindControl<QAbstractButton>(dialog, "Browse"));
        dialog->accept();
    });
    Click(FindControl<QAbstractButton>(page, "Choose the address range"));
    SetFileChooser(nullptr);
    QCOMPARE(from, QString("10.0.0.1"));
    QCOMPARE(to, QString("10.0.0.9"));
    QCOMPARE(asked.title, QString("Address Range File"));
    QCOMPARE(QtFileFilter(asked.filter),
             QString("Hosts/LMHosts Files (hosts* lmhosts*);;Data Files (*.txt *.dat);;All Files "
                     "(*)"));
    QCOMPARE(FindControl<QComboBox>(page, "Address Range")->currentText(), QString("/etc/hosts"));
}

// OK with an address that does not read: the core's box says so and the dialog stays open; a
// core box said while a dialog is open stands over that dialog.
void MainWindowTest::AddressRangeDialogWarnsOverItself() {
    CTestHome home;
    home.WriteSettings("[NetScanner]\nAddress Recent List=sz:10.0.0.1 - 10.0.0.9;\n");
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(CTarnwickDlg::kNetScanner);
    bool reopened = false, overTheDialog = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        FindControl<QLineEdit>(dialog, "From Address")->setText("300.1.1.1");
        QTimer::singleShot(0, dialog, [&, dialog] {
            reopened = QApplication::activeModalWidget() == dialog;
            QTimer::singleShot(0, dialog, [&, dialog] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                overTheDialog = box && box->parentWidget() == dialog;
                if (box) box->accept();
                dialog->reject();
            });
            CQtMessageBox(&s.Window()).Show("A box said over the dialog", EMessageIcon::None);
        });
        dialog->accept();
    });
    Click(FindControl<QAbstractButton>(s.Window().PageWidget(CTarnwickDlg::kNetScanner),
                                       "Choose the address range"));
    QCOMPARE(s.box.texts, std::vector<std::string>{CAddressRangeDlg::kNotAnAddress});
    QCOMPARE(s.box.icons, std::vector<EMessageIcon>{EMessageIcon::Exclamation});
    QVERIFY(reopened);
    QVERIFY(overTheDialog);
}

// Stored widths too narrow for the addresses and the headings: the first rows widen them.
void MainWindowTest::ListColumnsWidenToTheirFirstRows() {
    CListView list("list");
    list.SetColumns({"#", "Address", "Protocol", "Response Message"});
    list.SetColumnWidths({23, 30, 30, 40});
    const int row = list.InsertRow(0, "1");
    list.SetCell(row, 1, "10.91.200.201");
    list.SetCell(row, 2, "TCP");
    QVERIFY(list.columnWidth(1) >= list.StringWidth("10.91.200.201"));
    QVERIFY(list.columnWidth(2) >= list.header()->fontMetrics().horizontalAdvance("Protocol"));
    const int wide = list.columnWidth(1);
    for (int i = 1; i < 40; ++i) list.InsertRow(i, std::to_string(i + 1));
    list.SetCell(39, 1, "10.91.200.201 and much more text than any address");
    QCOMPARE(list.columnWidth(1), wide);  // rows past the first ones leave the widths alone
    // Ctrl+C copies the row shown, its cells separated by tabs.
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("1\t10.91.200.201\tTCP\t"));
}

void MainWindowTest::TextPaneShowsWhatItKeeps() {
    CTextPaneView pane("pane");
    pane.Append("first\r");
    pane.Append("\nsecond\r\n");  // a line end split between two pieces is one
    QCOMPARE(pane.toPlainText(), QString("first\nsecond\n"));
    QCOMPARE(pane.Text(), std::string("first\r\nsecond\r\n"));
    std::string lines;
    for (int i = 0; i < 64; ++i) lines += std::string(1023, 'x') + "\n";
    for (int i = 0; i < 9 * 16; ++i) pane.Append(lines);
    QVERIFY(pane.Text().size() <= ITextPane::kTextPaneLimit);
    QVERIFY(!pane.Text().starts_with("first"));
    QCOMPARE(pane.toPlainText().size(), qsizetype(pane.Text().size()));
}

void MainWindowTest::TheCommandLineFillsThePageAndItsStartUpKeysCount() {
    CTestHome home;
    CTestSession s(home);
    s.Start("\"TraceRoute://somewhere?Timeout=7?End With Hop=120?Don't Open DB?Minimize To Tray\"");
    CMainWindow& w = s.Window();
    QCOMPARE(s.Dlg().SelectedFunction(), int(CTarnwickDlg::kTraceRoute));
    CPageWidget* page = w.PageWidget(CTarnwickDlg::kTraceRoute);
    QCOMPARE(FindControl<QComboBox>(page, "Host or Address")->currentText(), QString("somewhere"));
    QCOMPARE(FindControl<QSpinBox>(page, "Timeout")->value(), 7);
    QCOMPARE(FindControl<QSpinBox>(page, "End With Hop")->value(), 99);  // clamped when shown
    QVERIFY(!s.Dlg().IsBusy());  // no ?Activate
    QVERIFY(w.isMinimized());
    for (CMainMenu::ECommand command : {CMainMenu::kAddToBookmarks, CMainMenu::kBookmarks,
                                        CMainMenu::kCompactDatabase, CMainMenu::kNewMailDialog,
                                        CMainMenu::kCheckForMail}) {
        QVERIFY(!w.Action(command)->isEnabled());
    }
}

void MainWindowTest::ProbesAtOnceTypedReachesThePageAndItsParameterString_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("TraceRoute") << int(CTarnwickDlg::kTraceRoute);
    QTest::newRow("NetScanner") << int(CTarnwickDlg::kNetScanner);
}

void MainWindowTest::ProbesAtOnceTypedReachesThePageAndItsParameterString() {
    QFETCH(int, tab);
    CTestHome home;
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(tab);
    CPageWidget* page = s.Window().PageWidget(tab);
    auto* field = FindControl<QSpinBox>(page, "Probes At Once");
    QVERIFY(field);
    QVERIFY(field->isVisible());
    TypeInto(field, "5000");
    QCOMPARE(field->value(), 1024);  // the page's most, shown when the field is left
    TypeInto(field, "0");
    QCOMPARE(field->value(), 1);
    TypeInto(field, "37");
    const std::string parameters = s.Dlg().Page(tab)->GetParameterString();
    QVERIFY2(parameters.find("?Probes At Once=37") != std::string::npos, parameters.c_str());
    QVERIFY2(parameters.find("Probes At Once=1024") == std::string::npos, parameters.c_str());
}

void MainWindowTest::TheCoresLoopGoesOnWhileAMessageBoxIsOpen() {
    CTestHome home;
    home.WriteSettings("[DBScanner]\nScan Protocols=dword:0\nScan Services=dword:1\n"
                       "Start With Service=dword:1\nEnd With Service=dword:65535\n");
    CTestSession s(home);
    s.Start();
    s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
    Click(s.Window().GoButton());
    CListView* list = s.Window().List(CTarnwickDlg::kDBScanner);
    int rowsWhenOpened = -1, rowsBeforeClosing = -1;
    // Both run in the box's own event loop.
    QTimer::singleShot(0, [&] { rowsWhenOpened = list->RowCount(); });
    QTimer::singleShot(300, [&] {
        rowsBeforeClosing = list->RowCount();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    CQtMessageBox(&s.Window()).Show("A box that a user reads for a while", EMessageIcon::None);
    QVERIFY2(rowsBeforeClosing > rowsWhenOpened,
             qPrintable(QString("%1 %2").arg(rowsWhenOpened).arg(rowsBeforeClosing)));
    s.Dlg().Stop();
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
