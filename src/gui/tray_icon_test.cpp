// The tray as a user meets it on a desktop that has one: an X server (Xvfb) with a tray host
// (trayer), both started here. Minimize To Tray hides the window into the tray, whose tip follows
// the activity; a click brings the window back; a click during a modal window only beeps; the
// option switched off brings a hidden window back and takes the icon away. Skipped with a message
// when the X server or the tray host cannot start.
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "gui/test_gui_session.h"

namespace {

pid_t Spawn(const std::vector<std::string>& arguments, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keepFd) close(fd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void End(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The X server and the tray host of the test; Display() is "" when they did not start.
class CTrayDesktop {
public:
    CTrayDesktop() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                          "-nolisten", "tcp"},
                         fds[1]);
        close(fds[1]);
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (got <= 0) return;
        m_display = ":" + std::string(number, number + got - (number[got - 1] == '\n'));
        setenv("DISPLAY", m_display.c_str(), 1);
        m_tray = Spawn({"trayer", "--edge", "bottom", "--align", "right"});
    }
    ~CTrayDesktop() {
        End(m_tray);
        End(m_server);
    }
    const std::string& Display() const { return m_display; }
    bool TrayStarted() const { return m_tray > 0; }

private:
    pid_t m_server = -1;
    pid_t m_tray = -1;
    std::string m_display;
};

CTrayDesktop* g_desktop = nullptr;

}  // namespace

class TrayIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void MinimizeToTrayHidesTheWindowAndAClickBringsItBack();
};

void TrayIconTest::initTestCase() {
    if (g_desktop->Display().empty()) QSKIP("Xvfb could not start: no X server for the tray tests");
    if (!g_desktop->TrayStarted()) QSKIP("trayer could not start: no tray host for the tray tests");
    QElapsedTimer waited;
    waited.start();
    while (!QSystemTrayIcon::isSystemTrayAvailable() && waited.elapsed() < 10000) QTest::qWait(100);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) QSKIP("trayer started, yet no tray appeared");
}

void TrayIconTest::MinimizeToTrayHidesTheWindowAndAClickBringsItBack() {
    CTestHome home;
    home.WriteSettings("[Options]\nMinimize To Tray=dword:1\n");
    CTestSession s(home);
    s.Start();
    CMainWindow& w = s.Window();
    CTrayIcon& tray = *w.Tray();
    QVERIFY(tray.IsPresent());
    QCOMPARE(tray.Tip(), QString("Tarnwick"));
    s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);

    w.showMinimized();
    QTRY_VERIFY(w.IsHiddenInTray());
    QVERIFY(!w.isVisible());
    s.Dlg().StatusLights().UpdateStatusLights(true, CStatusLights::kMail);
    QCOMPARE(tray.Tip(), QString("I'm checking for new mail!"));
    s.Dlg().StatusLights().UpdateStatusLights(false, CStatusLights::kMail);
    QCOMPARE(tray.Tip(), QString("Tarnwick"));

    // While a modal window is open a click only beeps.
    QDialog modal;
    QTimer::singleShot(0, &modal, [&] {
        tray.OnClicked(false);
        QTest::qWait(50);
        modal.reject();
    });
    modal.exec();
    QVERIFY(w.IsHiddenInTray());

    tray.OnClicked(false);
    QTRY_VERIFY(w.isVisible());
    QVERIFY(!w.IsHiddenInTray());
    QVERIFY(!w.isMinimized());
    QCOMPARE(s.Dlg().SelectedFunction(), int(CTarnwickDlg::kWhoIs));  // the function it showed

    w.showMinimized();
    QTRY_VERIFY(w.IsHiddenInTray());
    w.ApplyMinimizeToTray(false);  // the option switched off in the Settings sheet
    QTRY_VERIFY(w.isVisible());
    QVERIFY(!tray.IsPresent());
}

int main(int argc, char** argv) {
    CTrayDesktop desktop;
    g_desktop = &desktop;
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (desktop.Display().empty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TrayIconTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tray_icon_test.moc"
