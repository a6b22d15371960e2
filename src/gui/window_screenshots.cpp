// tarnwick_gui_screenshots FOLDER: writes one picture of the window per tab (tab-0-Ping.png,
// ...), one of the Bookmarks window (bookmarks.png) and one of a finished DBScanner run (window.png, the README's screenshot), for review.
// It runs offscreen with settings and a program folder of its own; it sends nothing anywhere
// (DBScanner reads the local service databases).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "gui/bookmarks_window.h"
#include "gui/gui_session.h"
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnwick_gui_screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir home;
    platform::SetProgramFolder(home.path().toStdString() + "/data/");
    bool ok = true;
    {
        CGuiSession session(home.path().toStdString() + "/Tarnwick.conf");
        session.Start("", false);  // no look-up of this machine's name
        CMainWindow& window = session.Window();
        window.resize(760, window.height());
        for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
            session.Dlg().SelectFunction(index);
            const QString name = QString("%1/tab-%2-%3.png")
                                     .arg(folder)
                                     .arg(index)
                                     .arg(QString::fromUtf8(CTarnwickDlg::TabText(index).data()));
            ok = Save(window, name) && ok;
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
    }
    platform::SetProgramFolder("");
    return ok ? 0 : 1;
}
