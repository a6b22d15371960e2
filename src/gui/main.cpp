// tarnwick: the desktop window. It takes the same parameter string as tarnwick-cli
// (`tarnwick 'Ping://me?Packets=3'` opens the window on Ping and runs it).
#include <sys/prctl.h>

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/gui_session.h"
#include "gui/named_combo_accessible.h"
#include "gui/qt_text.h"
#include "gui/termination_notifier.h"
#include "gui/tip_of_the_day_dialog.h"
#include "platform/descriptor_budget.h"
#include "platform/settings_store.h"
#include "platform/shipped_data.h"

namespace {

// Qt ends a program that cannot open its display with a fatal message and an abort; this
// program says so in one line and ends with status 1.
// Until the window system is open its warnings are kept back: the first one says why a start
// failed.
bool g_starting = true;
QString g_firstWarning;

void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        const QString reason = g_firstWarning.isEmpty() ? message : g_firstWarning;
        std::fprintf(stderr, "tarnwick: cannot open the window: %s\n",
                     FromQt(reason.section('\n', 0, 0)).c_str());
        std::_Exit(1);
    }
    if (g_starting) {
        if (g_firstWarning.isEmpty() && type != QtDebugMsg) g_firstWarning = message;
        return;
    }
    if (type != QtDebugMsg && type != QtInfoMsg) {
        std::fprintf(stderr, "%s\n", FromQt(message).c_str());
    }
}

bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0 &&
        std::string(platform).rfind("wayland", 0) != 0) {
        return true;  // offscreen, vnc, ...: no display needed
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    // The window may hold mail passwords: no core dump and no other process of the user may
    // read its memory.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (!HasDisplay()) {
        std::fprintf(stderr, "tarnwick: no display to open the window on (DISPLAY is not set); "
                             "tarnwick-cli runs without one\n");
        return 1;
    }
    platform::RaiseDescriptorLimit();
    qInstallMessageHandler(OnQtMessage);
    QApplication application(argc, argv);
    g_starting = false;
    // The program ends by Exit or by closing the main window, never because its last visible
    // window closed: the main window may be hidden in the tray while the New Mail window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("Tarnwick");
    QGuiApplication::setDesktopFileName("org.quorvane.Tarnwick");
    QApplication::setWindowIcon(QIcon(":/tarnwick/tarnwick.svg"));
    InstallNamedComboAccessibility();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    CGuiSession session(platform::CSettingsStore::DefaultPath());
    // The tip comes before the window is shown (not before an unattended run).
    if (CTipOfTheDay::ShowAtStartup(session.Settings(), ReadStartupKeys(commandLine))) {
        CTipOfTheDayDialog(session.Settings(), platform::ShippedDataFolder() + "Tips.dat",
                           nullptr)
            .exec();
    }
    session.Start(commandLine);
    // Ended by a signal, the window ends as at Exit: its settings are kept.
    CTerminationNotifier termination([&session] { session.Window().Exit(); });
    return QApplication::exec();
}
