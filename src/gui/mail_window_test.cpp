// The new-mail window, the new-mail sound and the window's tray rules as a user meets them,
// offscreen (where the desktop has no tray): rows from the stored counts, its buttons and the
// kept place, closing counting all mail as read; the window that never hides itself without a
// tray; the tray tip following the activity; the tray menu's "Paste in"; the collapsed height
// snapping back.
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include "gui/sound_player.h"
#include "gui/test_gui_session.h"
#include "mail/mail_group.h"

class MailWindowTest : public QObject {
    Q_OBJECT

private slots:
    void TheWindowShowsTheNewMailAndClosingCountsItAsRead();
    void ClearMarkAsReadAndTheMailClientEmptyTheWindow();
    void WithoutATrayMinimizingNeverHidesTheWindow();
    void TheTrayTipFollowsTheActivity();
    void TheTrayMenuPastesTheClipboardInWhoIs();
    void BeforeTheFirstRunTheHeightSnapsBack();
};

namespace {

// Three messages of 102 bytes on the server for "Home", none of them seen.
void AddNewMail(CTestSession& s) {
    CTarnwickDB& database = s.Dlg().Database();
    database.AddMailAccount({.account = "Home", .host = "pophost", .userName = "u", .password = "p"});
    database.UpdateMailAccountCounters("Home", 3, 102);
}

QStringList Row(QTreeWidget* list, int row) {
    QStringList cells;
    for (int column = 0; column < list->columnCount(); ++column) {
        cells << list->topLevelItem(row)->text(column);
    }
    return cells;
}

// The popup of the tray menu with this text; nullptr for none.
QMenu* MenuNamed(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action->menu();
    }
    return nullptr;
}

// Counted as with "I Leave My Mail On Server", where mail once seen is no longer new.
int NewMailRows(CTestSession& s) {
    CMailDlg model(s.Dlg().Database(), s.Dlg().Settings(), true);
    model.FillAccountRows();
    return model.Rows().RowCount();
}

}  // namespace

void MailWindowTest::TheWindowShowsTheNewMailAndClosingCountsItAsRead() {
    CTestHome home;
    home.WriteSettings("[Mail]\nDialog Window Left=dword:40\nDialog Window Top=dword:60\n"
                       "Dialog Columns=sz:0,50,50,0,0\n");
    {
        CTestSession s(home);
        s.Start();
        AddNewMail(s);
        QVERIFY(s.Window().Action(CMainMenu::kNewMailDialog)->isEnabled());
        s.Window().Action(CMainMenu::kNewMailDialog)->trigger();
        CMailWindow* window = s.session.MailFrontEnd().Window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("New Mail"));
        QTreeWidget* list = window->List();
        QCOMPARE(list->headerItem()->text(0), QString("Mail Account"));
        QCOMPARE(list->headerItem()->text(2), QString("# Bytes"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(Row(list, 0), (QStringList{"Home", "3", "102"}));
        // A stored width of 0: every column takes its default (a sample's width and 15).
        QCOMPARE(list->columnWidth(1), list->fontMetrics().horizontalAdvance("9999999") + 15);
        QCOMPARE(window->frameGeometry().topLeft(), QPoint(40, 60));
        QVERIFY(window->AlwaysOnTop()->isChecked());
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);

        // Minimizing the main window leaves the new-mail window where it is.
        s.Window().showMinimized();
        QTest::qWait(50);
        QVERIFY(window->isVisible());
        s.Window().showNormal();

        window->AlwaysOnTop()->click();
        QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(window->isVisible());
        list->setColumnWidth(0, 140);
        window->move(70, 90);
        QTest::keyClick(list, Qt::Key_Escape);  // closing by any means
        QTRY_VERIFY(s.session.MailFrontEnd().Window() == nullptr);
        QVERIFY(s.session.Groups().mail->NewMailWindow() == nullptr);
        QCOMPARE(NewMailRows(s), 0);  // seen
        s.Close();
    }
    const std::string settings = home.ReadSettings();
    QVERIFY2(settings.find("New Mail Dialog In Foreground=dword:0") != std::string::npos,
             settings.c_str());
    QVERIFY2(settings.find("Dialog Columns=sz:140,") != std::string::npos, settings.c_str());
    QVERIFY2(settings.find("Dialog Window Left=dword:70") != std::string::npos, settings.c_str());
    QVERIFY2(settings.find("Dialog Window Top=dword:90") != std::string::npos, settings.c_str());
}

void MailWindowTest::ClearMarkAsReadAndTheMailClientEmptyTheWindow() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    CMailGroup& mail = *s.session.Groups().mail;
    CGuiMailFrontEnd& frontEnd = s.session.MailFrontEnd();

    AddNewMail(s);
    mail.OnNewMailDialog();
    Click(frontEnd.Window()->Button("Clear"));
    QCOMPARE(frontEnd.Window()->List()->topLevelItemCount(), 0);
    QCOMPARE(NewMailRows(s), 0);

    s.Dlg().Database().UpdateMailAccountCounters("Home", 5, 300);
    mail.OnNewMailDialog();  // the open window comes to the front; its rows stay
    mail.Checker().Options().leaveMailOnServer = true;
    frontEnd.Window()->ShowRows();
    std::unique_ptr<QMenu> menu = frontEnd.BuildIconMenu();
    QCOMPARE(menu->actions().size(), 4);
    QVERIFY(menu->actions()[1]->isEnabled());  // Close New Mail Dialog: there is a window
    menu->actions()[3]->trigger();            // Mark Mail as Read
    QCOMPARE(frontEnd.Window()->List()->topLevelItemCount(), 0);

    // An empty "Program" starts nothing, yet the window closes.
    Click(frontEnd.Window()->Button("Mail Client"));
    QVERIFY(frontEnd.Window() == nullptr);
    QVERIFY(s.box.texts.empty());
    QVERIFY(!frontEnd.BuildIconMenu()->actions()[1]->isEnabled());

    // The new-mail sound: the settings' wave file, or "" for the desktop's bell.
    std::vector<std::string> played;
    SetSoundPlayer([&played](const std::string& file) { played.push_back(file); });
    frontEnd.PlayMailSound("/tmp/ding.wav");
    frontEnd.PlayMailSound("");
    SetSoundPlayer(nullptr);
    QCOMPARE(played, (std::vector<std::string>{"/tmp/ding.wav", ""}));

    frontEnd.ShowNewMailTrayIcon(true, "There are 3 new messages for you!");
    QCOMPARE(frontEnd.NewMailTip(), QString("There are 3 new messages for you!"));
    QVERIFY(!frontEnd.NewMailIconInTray());  // offscreen: no tray
}

void MailWindowTest::WithoutATrayMinimizingNeverHidesTheWindow() {
    CTestHome home;
    home.WriteSettings("[Options]\nMinimize To Tray=dword:1\n");
    CTestSession s(home);
    s.Start();
    QVERIFY(!s.Window().Tray()->IsPresent());
    s.Window().showMinimized();
    QTest::qWait(50);
    QVERIFY(!s.Window().IsHiddenInTray());
    QVERIFY(s.Window().isMinimized());
    s.Window().RestoreFromTray();
    QTRY_VERIFY(!s.Window().isMinimized());
    QVERIFY(s.Window().isVisible());
}

void MailWindowTest::TheTrayTipFollowsTheActivity() {
    CTestHome home;
    home.WriteSettings("[Options]\nHide Status Lights=sz:Yes\n");
    CTestSession s(home);
    s.Start();
    CTrayIcon& tray = *s.Window().Tray();
    QCOMPARE(tray.Tip(), QString("Tarnwick"));
    s.Dlg().StatusLights().UpdateStatusLights(true, CStatusLights::kMail);
    QCOMPARE(tray.Tip(), QString("I'm checking for new mail!"));
    s.Dlg().StatusLights().UpdateStatusLights(false, CStatusLights::kMail, true);
    QCOMPARE(tray.Tip(), QString("Tarnwick"));
    s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
    Click(s.Window().GoButton());
    QCOMPARE(tray.Tip(), QString("A client function is active!"));
    s.Dlg().Stop();
    QVERIFY(WaitIdle(s, 5000));
    QCOMPARE(tray.Tip(), QString("Tarnwick"));

    // The menu: a "Restore to" item per function, the two paste popups, then Check for Mail,
    // Settings, Exit.
    std::unique_ptr<QMenu> menu = tray.BuildMenu();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    QCOMPARE(texts.size(), 14);
    QCOMPARE(texts[6], QString("Restore to T&ime"));
    QCOMPARE(texts.mid(9), (QStringList{"&Paste in ...", "Paste as &Query in ...",
                                        "Check for &Mail", "&Settings", "E&xit"}));
    s.Dlg().SelectFunction(CTarnwickDlg::kPing);
    menu->actions()[6]->trigger();
    QCOMPARE(s.Dlg().SelectedFunction(), int(CTarnwickDlg::kTime));
}

void MailWindowTest::TheTrayMenuPastesTheClipboardInWhoIs() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    QApplication::clipboard()->clear();
    // The menu lives while its popups are looked at.
    const std::unique_ptr<QMenu> empty = s.Window().Tray()->BuildMenu();
    QMenu* pasteIn = MenuNamed(*empty, "&Paste in ...");
    QVERIFY(pasteIn);
    for (QAction* action : pasteIn->actions()) QVERIFY(!action->isEnabled());

    QApplication::clipboard()->setText("whois.example.net");
    std::unique_ptr<QMenu> menu = s.Window().Tray()->BuildMenu();
    QMenu* asQuery = MenuNamed(*menu, "Paste as &Query in ...");
    QVERIFY(asQuery);
    for (QAction* action : asQuery->actions()) QVERIFY(action->isEnabled());
    pasteIn = MenuNamed(*menu, "&Paste in ...");
    QAction* whoIs = nullptr;
    for (QAction* action : pasteIn->actions()) {
        if (action->text() == "&WhoIs") whoIs = action;
    }
    QVERIFY(whoIs && whoIs->isEnabled());
    s.Dlg().SelectFunction(CTarnwickDlg::kPing);
    whoIs->trigger();
    QCOMPARE(s.Dlg().SelectedFunction(), int(CTarnwickDlg::kWhoIs));
    QCOMPARE(s.Window().Tabs()->currentIndex(), int(CTarnwickDlg::kWhoIs));
    CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kWhoIs);
    QComboBox* host = FindControl<QComboBox>(page, "Host or Address");
    QVERIFY(host);
    QCOMPARE(host->currentText(), QString("whois.example.net"));
    QCOMPARE(FindControl<QComboBox>(page, "Query")->currentText(), QString());
}

void MailWindowTest::BeforeTheFirstRunTheHeightSnapsBack() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    const int collapsed = s.Window().height();
    s.Window().resize(s.Window().width() + 40, collapsed + 200);
    QTest::qWait(20);
    QCOMPARE(s.Window().height(), collapsed);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MailWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mail_window_test.moc"
