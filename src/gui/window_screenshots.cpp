// tarnwick_gui_screenshots FOLDER: writes one picture of the window per tab (tab-0-Ping.png,
// ...), one of the Bookmarks window (bookmarks.png), one of a finished DBScanner run
// (window.png, the README's screenshot), one of each tab of the Settings sheet and of each
// dialog (settings-0-General.png, dialog-About.png, ...), the Find dialog, the right-button
// menu of a list cell, the new-mail window with a row (new-mail.png) and the tray pictures
// (tray-*.png), for review.
// It runs offscreen with settings and a program folder of its own; it sends nothing anywhere
// (DBScanner reads the local service databases).
// The NetScanner page is shot a second time in its options view (tab-7-NetScanner-options.png).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "gui/find_dialog.h"
#include "foundation/result_columns.h"
#include "gui/bookmarks_window.h"
#include "gui/gui_session.h"
#include "gui/output_commands_view.h"
#include "gui/qt_text.h"
#include "gui/tray_icon.h"
#include "mail/mail_group.h"
#include "platform/program_folder.h"

namespace {

void Settle(int milliseconds = 50) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Save(CMainWindow& window, const QString& path) {
    Settle();
    return window.grab().save(path);
}

// Opens the modal window of the command, runs shoot on it and closes it.
bool WhileModal(const std::function<void()>& command, const std::function<bool(QDialog*)>& shoot) {
    bool ok = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        Settle();
        ok = shoot(dialog);
        dialog->reject();
    });
    command();
    return ok;
}

bool SaveDialogs(CGuiSession& session, const QString& folder) {
    CMainWindow& window = session.Window();
    bool ok = WhileModal([&] { window.Action(CMainMenu::kSettings)->trigger(); },
                         [&](QDialog* dialog) {
                             auto* tabs = dialog->findChild<QTabWidget*>();
                             bool saved = tabs != nullptr;
                             for (int i = 0; tabs && i < tabs->count(); ++i) {
                                 tabs->setCurrentIndex(i);
                                 Settle();
                                 saved = dialog->grab().save(QString("%1/settings-%2-%3.png")
                                                                 .arg(folder)
                                                                 .arg(i)
                                                                 .arg(tabs->tabText(i).remove(' '))) &&
                                         saved;
                             }
                             return saved;
                         });
    const std::pair<CMainMenu::ECommand, const char*> dialogs[] = {
        {CMainMenu::kWinsockInformation, "WinsockInformation"},
        {CMainMenu::kTipOfTheDay, "TipOfTheDay"},
        {CMainMenu::kAbout, "About"}};
    for (const auto& [command, name] : dialogs) {
        ok = WhileModal([&, command = command] { window.Action(command)->trigger(); },
                        [&, name = name](QDialog* dialog) {
                            return dialog->grab().save(QString("%1/dialog-%2.png").arg(folder, name));
                        }) &&
             ok;
    }
    return WhileModal([&] { window.Dialogs().Diagnostics(); },
                      [&](QDialog* dialog) {
                          return dialog->grab().save(folder + "/dialog-Diagnostics.png");
                      }) &&
           ok;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnwick_gui_screenshots FOLDER\n");
        return 2;
    }
    const QString folder = ToQt(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir home;
    platform::SetProgramFolder(FromQt(home.path()) + "/data/");
    bool ok = true;
    {
        CGuiSession session(FromQt(home.path()) + "/Tarnwick.conf");
        session.Start("", false);  // no look-up of this machine's name
        CMainWindow& window = session.Window();
        window.resize(760, window.height());
        for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
            session.Dlg().SelectFunction(index);
            const QString name = QString("%1/tab-%2-%3.png")
                                     .arg(folder)
                                     .arg(index)
                                     .arg(ToQt(CTarnwickDlg::TabText(index)));
            ok = Save(window, name) && ok;
        }
        {
            // The NetScanner page's options view.
            session.Dlg().SelectFunction(CTarnwickDlg::kNetScanner);
            QToolButton* toggle = nullptr;
            for (auto* button : window.PageWidget(CTarnwickDlg::kNetScanner)
                                    ->findChildren<QToolButton*>()) {
                if (button->accessibleName() == "Options") toggle = button;
            }
            if (toggle) toggle->click();
            ok = toggle && Save(window, folder + "/tab-7-NetScanner-options.png") && ok;
            if (toggle) toggle->click();
            session.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);  // for the run below
        }
        {
            // The Bookmarks window as Add to Bookmarks opens it on Ping, with a Ping folder.
            CTarnwickDB& database = session.Dlg().Database();
            CBookmarksDlg folders(database, "", "");
            folders.OnInitDialog();
            for (const std::string label : {"Ping", "Time"}) {
                folders.Tree().Select(folders.Tree().Root());
                folders.OnSelChanged();
                folders.OnNewFolder();
                folders.OnEndLabelEdit(&label);
            }
            CBookmarksDlg bookmarks(database, "Ping",
                                    "Ping://gateway.example?Timeout=5000?Delay=1000?Packets=4?"
                                    "Packet Size=64");
            CBookmarksWindow dialog(bookmarks, &window);
            dialog.show();
            Settle();
            ok = dialog.grab().save(folder + "/bookmarks.png") && ok;
            dialog.reject();
        }
        session.Dlg().Go();
        QElapsedTimer timer;
        timer.start();
        while (session.Dlg().IsBusy() && timer.elapsed() < 20000) Settle(20);
        ok = Save(window, folder + "/window.png") && ok;
        ok = SaveDialogs(session, folder) && ok;

        // The Find dialog with an earlier search, and the right-button menu of a list cell.
        CFindValues values;
        values.recent.AddUntrimmed("ssh");
        values.matchCase = true;
        CFindDialog find(values, &window);
        find.show();
        Settle();
        ok = find.grab().save(folder + "/find-dialog.png") && ok;
        find.hide();
        SetMenuRunner([&](QMenu& menu, const QPoint&) {
            menu.popup(QPoint(0, 0));
            Settle();
            ok = menu.grab().save(folder + "/context-menu.png") && ok;
            menu.hide();
            return nullptr;
        });
        session.Dlg().SelectFunction(CTarnwickDlg::kPing);
        CListView* ping = window.List(CTarnwickDlg::kPing);
        ping->InsertRow(0, "1");
        ping->SetCell(0, kEchoAddress, "192.0.2.1");
        Settle();
        emit ping->customContextMenuRequested(ping->visualRect(ping->model()->index(0, 1)).center());
        SetMenuRunner(nullptr);

        CTarnwickDB& database = session.Dlg().Database();
        database.AddMailAccount({.account = "Home", .host = "pophost", .userName = "u", .password = "p"});
        database.UpdateMailAccountCounters("Home", 3, 102);
        session.Groups().mail->OnNewMailDialog();
        if (CMailWindow* mail = session.MailFrontEnd().Window()) {
            Settle();
            ok = mail->grab().save(folder + "/new-mail.png") && ok;
        }
        const std::pair<CStatusLights::ETrayActivity, const char*> pictures[] = {
            {CStatusLights::kTrayIdle, "idle"},         {CStatusLights::kTrayFunction, "function"},
            {CStatusLights::kTrayMail, "mail"},         {CStatusLights::kTrayKeepAlive, "keep-alive"},
            {CStatusLights::kTrayDialling, "dialling"}};
        for (const auto& [activity, name] : pictures) {
            ok = TrayPicture(activity).pixmap(64).save(folder + "/tray-" + name + ".png") && ok;
        }
        ok = NewMailPicture().pixmap(64).save(folder + "/tray-new-mail.png") && ok;
    }
    platform::SetProgramFolder("");
    return ok ? 0 : 1;
}
