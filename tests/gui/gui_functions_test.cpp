// The window against real servers, as a user works it: each page filled through its widgets, Go,
// the rows or the text as they arrive. The servers (inetd with fingerd, fortune, time, daytime
// and a whois script; named with a test zone) run in a network namespace of the test's own; the
// test program starts itself again inside it, where names resolve from the namespace's files
// only and nothing leaves it. A mail pass against dovecot shows in the tray tip and the new-mail
// window. A second pass runs as the user nobody, who may open no ICMP socket in a new namespace.
// Without root the tests are skipped.
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <filesystem>
#include <iostream>

#include "foundation/result_columns.h"
#include "gui/mail_window.h"
#include "gui/test_gui_session.h"
#include "gui/tray_icon.h"
#include "mail/mail_dlg.h"
#include "mail/mail_group.h"
#include "support/process.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

// Three loopback addresses keep the servers apart: inetd's services sit on the first, named on the
// second and dovecot on the third.
constexpr char kServices[] = "127.0.30.1";
constexpr char kNameServer[] = "127.0.30.53";
constexpr char kMail[] = "127.0.30.110";
// Set by main for the copy of the program it starts in a namespace. Its presence makes main run
// tests instead of building the network; the value "no-icmp" picks GuiNoIcmpTest, and any other
// value GuiFunctionsTest.
constexpr char kChildVariable[] = "TARNWICK_GUI_CHILD";

constexpr char kZone[] = R"($TTL 3600
@    IN SOA ns1.example.test. hostmaster.example.test. ( 1 3600 900 604800 0 )
     IN NS ns1.example.test.
ns1  IN A 127.0.30.53
host IN A 10.0.0.1
)";

// Three notes in carol's mailbox, of 34 bytes each as the server counts them (a line end is two).
std::string Note(int number) {
    return "Subject: note " + std::to_string(number) + "\n\nHello, Carol.\n";
}
// 3 notes of 34 bytes. The mail test compares it with the size column of the new-mail window, so
// it must change with the text of Note or the number of notes.
constexpr int kNoteBytes = 102;

// Gives carol a Maildir with three unread notes and starts dovecot over it. Each step runs only if
// the ones before it succeeded, so false means that some step failed and the later ones were
// skipped.
bool AddMailbox(CServiceHost& host) {
    const std::string dir = host.Folder();
    bool ready = true;
    for (const char* sub : {"cur", "new", "tmp"}) {
        // create_directories returns false for a folder that is already there, so this also
        // requires that the host's folder is a fresh one.
        ready = ready && std::filesystem::create_directories(dir + "/carol/Maildir/" + sub);
    }
    // The files are named 1001, 1002 and 1003 before the first dot: Maildir wants a unique name
    // for each message, and those in new/ are the ones not yet seen.
    for (int i = 1; i <= 3; ++i) {
        ready = ready && host.WriteFile("carol/Maildir/new/100" + std::to_string(i) + ".M1P1.pophost",
                                        Note(i));
    }
    // The chown has to follow the writing, as the test runs as root and the files would otherwise
    // stay root's. The IDs are the same 65534:65534 that the users line gives for carol.
    return ready && Shell("chown -R 65534:65534 " + dir + "/carol") &&
           host.WriteFile("users", "carol:{PLAIN}looking-glass:65534:65534::" + dir + "/carol\n") &&
           host.WriteFile("dovecot.conf", host.DovecotConfig(kMail, "")) &&
           host.Start({"dovecot", "-F", "-c", dir + "/dovecot.conf"}, "dovecot.out",
                      std::string(kMail) + ":110");
}

// Builds the namespace with its servers, or returns null if any step fails. The caller owns the
// host and must keep it alive for as long as the tests run against it.
std::unique_ptr<CServiceHost> MakeHost() {
    // The local host's name too, which Local Info looks up at the end of the start-up.
    char name[256] = {};
    // One byte is held back so that the zeroed array still ends in a zero: gethostname need not
    // terminate a name it had to cut.
    gethostname(name, sizeof name - 1);
    auto host = std::make_unique<CServiceHost>(
        "gui", std::vector<std::string>{kServices, kNameServer, kMail},
        "127.0.30.1 services.test\n127.0.30.110 pophost\n127.0.30.53 " + std::string(name) + "\n");
    const std::string dir = host->Folder();
    // One chain that stops at the first failure, in the order the servers need: the scripts and
    // users are there before inetd starts, the zone and named.conf before named. whois.sh repeats
    // the query without its CR, then ends. whois-open.sh says hello and then swallows input
    // through cat until the client closes, which keeps a run busy for the test that closes the
    // window.
    const bool ready =
        host->Ok() && std::filesystem::create_directory(dir + "/alice") &&
        host->WriteFile("alice/.plan", "Down the rabbit hole.\n") &&
        host->AddUsers("alice:x:4242:4242:Alice Liddell,Room 7,555-0100,:" + dir +
                       "/alice:/bin/sh\n") &&
        host->WriteFile("whois.sh",
                        "IFS= read -r query\nprintf 'Query: %s\\r\\n' \"$(printf '%s' "
                        "\"$query\" | tr -d '\\r')\"\nprintf 'registered\\r\\n'\n") &&
        host->WriteFile("whois-open.sh",
                        "IFS= read -r query\nprintf 'hello\\r\\n'\nexec cat >/dev/null\n") &&
        host->StartInetd(std::string(kServices) +
                             ":finger stream tcp nowait nobody /usr/sbin/tcpd /usr/sbin/in.fingerd\n" +
                             kServices + ":qotd stream tcp nowait nobody /usr/games/fortune fortune -s\n" +
                             kServices + ":daytime stream tcp nowait root internal\n" +
                             kServices + ":4343 stream tcp nowait nobody /bin/sh sh " + dir +
                             "/whois.sh\n" + kServices +
                             ":4345 stream tcp nowait nobody /bin/sh sh " + dir +
                             "/whois-open.sh\n",
                         std::string(kServices) + ":4345") &&
        host->WriteFile("example.zone", kZone) &&
        host->WriteFile("named.conf",
                        "options {\n  directory \"" + dir +
                            "\";\n  pid-file none;\n  session-keyfile none;\n"
                            "  listen-on port 53 { 127.0.30.53; };\n  listen-on-v6 { none; };\n"
                            "  recursion no;\n  dnssec-validation no;\n  notify no;\n};\n"
                            "controls { };\nzone \"example.test\" { type primary; file "
                            "\"example.zone\"; };\n") &&
        host->Start({"named", "-c", dir + "/named.conf", "-u", "root", "-g"}, "named.log",
                    std::string(kNameServer) + ":53") &&
        AddMailbox(*host);
    // On failure the local pointer still owns the host and destroys it on return.
    return ready ? std::move(host) : nullptr;
}

// Searches a single page, because several pages have a field of the same name, such as "Host or
// Address".
QComboBox* Combo(CTestSession& s, int tab, const char* name) {
    return FindControl<QComboBox>(s.Window().PageWidget(tab), name);
}

// The message boxes shown so far, for a failure's text.
QByteArray Messages(const CTestSession& s) {
    QByteArray text;
    for (const std::string& message : s.box.texts) text += QByteArray::fromStdString(message) + "\n";
    return text;
}

QString PaneText(CTestSession& s, int tab) {
    return s.Window().Pane(tab)->toPlainText();
}

// The text must match exactly, with the "&" that marks the shortcut letter. Without a match
// nothing is clicked and nothing is reported; the test then fails at a later check, if at all.
void ClickText(QWidget* page, const QString& text) {
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->text() == text) Click(button);
    }
}

}  // namespace

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it,
// so no test sees the settings, logs or history of another.
class GuiFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<CTestHome>();
        s = std::make_unique<CTestSession>(*home);
        // Has to be set before Start, since the look-up it turns on belongs to the start-up. The
        // title test depends on it.
        s->localInfo = true;
        s->Start();
    }
    void cleanup() {
        // The session was made from a reference to the home and so must go first. A test that has
        // already reset the session does no harm here, as resetting an empty pointer does nothing.
        s.reset();
        home.reset();
    }

    void LocalInfoPutsTheLocalHostIntoTheTitle() {
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        QTRY_VERIFY2(s->Window().windowTitle().startsWith(QString("Ping (%1 - 127.0.30.53").arg(name)),
                     qPrintable(s->Window().windowTitle()));
    }

    // Runs one mail pass and follows it through three places: the tray tip with the mail light,
    // the rows of the new-mail window, and what is left to list once that window is closed.
    void AMailPassShowsInTheTrayAndTheNewMailWindow() {
        CMailGroup& mail = *s->session.Groups().mail;
        CMailOptions& options = mail.Checker().Options();
        options.checkForNewMail = true;
        options.showNewMailDialog = true;
        options.addIconToTray = true;
        options.playASound = false;
        // The host name, user and password must agree with MakeHost's hosts file and with the
        // users line that AddMailbox writes for dovecot.
        s->Dlg().Database().AddMailAccount(
            {.account = "Carol", .host = "pophost", .userName = "carol", .password = "looking-glass"});
        CTrayIcon& tray = *s->Window().Tray();
        CStatusLights& lights = s->Dlg().StatusLights();
        QStringList tips;  // the tip, each time it changes, with the mail light's state
        // Connected before the pass starts so that its first change is not missed. Signals that
        // change neither tip nor light add nothing, so the list holds the distinct steps in order.
        const int id = lights.Changed().Connect([&] {
            const QString tip = tray.Tip() + " " + QString::number(lights.State(CStatusLights::kMail));
            if (tips.isEmpty() || tips.back() != tip) tips << tip;
        });
        mail.CheckForMail();
        QTRY_VERIFY_WITH_TIMEOUT(!mail.Checker().IsChecking(), 10000);
        // The handler refers to locals of this test, so it must not stay connected to lights that
        // outlive them.
        lights.Changed().Disconnect(id);
        // The exact list proves the order and that nothing came between: tip and light go on for
        // the check, then both go back. An error during the pass would show as a message box in
        // the next check.
        QCOMPARE(tips, (QStringList{"I'm checking for new mail! 1", "Tarnwick 0"}));
        QVERIFY2(s->box.texts.empty(), Messages(*s).constData());

        CGuiMailFrontEnd& frontEnd = s->session.MailFrontEnd();
        QCOMPARE(frontEnd.NewMailTip(), QString("There are 3 new messages for you!"));
        QVERIFY(frontEnd.Window());
        QTreeWidget* list = frontEnd.Window()->List();
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("Carol"));
        QCOMPARE(list->topLevelItem(0)->text(1), QString("3"));
        QCOMPARE(list->topLevelItem(0)->text(2), QString::number(kNoteBytes));

        frontEnd.Window()->close();
        // The window does not have to be gone when close returns, so the pointer is polled until
        // it is null.
        QTRY_VERIFY(frontEnd.Window() == nullptr);
        // A second model over the same database must find no account to list, which shows that
        // closing the window also cleared the new-mail rows behind it.
        CMailDlg model(s->Dlg().Database(), s->Dlg().Settings(), true);
        model.FillAccountRows();
        QCOMPARE(model.Rows().RowCount(), 0);
    }

    void PingListsEachAnswerAndTheStatistics() {
        s->Dlg().SelectFunction(CTarnwickDlg::kPing);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kPing);
        TypeInto(Combo(*s, CTarnwickDlg::kPing, "Host or Address"), kServices);
        TypeInto(FindControl<QSpinBox>(page, "Packets"), "2");
        TypeInto(FindControl<QSpinBox>(page, "Delay"), "50");  // becomes 100 when left
        // TypeInto has left the field by now, so the value has already been raised from 50 to the
        // accepted 100.
        QCOMPARE(FindControl<QSpinBox>(page, "Delay")->value(), 100);
        QVERIFY(RunAndWait(*s));
        CListView* list = s->Window().List(CTarnwickDlg::kPing);
        QCOMPARE(list->RowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(list->GetCell(row, kEchoMsgType), std::string("Echo Reply"));
            QCOMPARE(list->GetCell(row, kEchoAddress), std::string(kServices));
            QCOMPARE(list->GetCell(row, kEchoHostName), std::string("services.test"));
        }
        // Only the start is compared, because the times that follow differ from run to run.
        QVERIFY(s->Window().Statistics(CTarnwickDlg::kPing)->text().startsWith("Out 2, in 2, loss 0%"));
        QVERIFY(s->Window().IsExpanded());
        QCOMPARE(s->Window().Status().Text(), QString("Ready"));
        // A double-click looks the row's address up again.
        list->SetCell(0, kEchoHostName, "");
        // The host name was emptied just above, so a name in that cell afterwards can come only
        // from the new look-up. The signal is emitted directly in place of a mouse double-click.
        list->setCurrentItem(list->topLevelItem(0));
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        QVERIFY(WaitIdle(*s));
        // Polled, as the name may reach the row a little after the window is idle.
        QTRY_COMPARE(list->GetCell(0, kEchoHostName), std::string("services.test"));
    }

    void TraceRouteEndsAtTheHost() {
        s->Dlg().SelectFunction(CTarnwickDlg::kTraceRoute);
        TypeInto(Combo(*s, CTarnwickDlg::kTraceRoute, "Host or Address"), kServices);
        QVERIFY(RunAndWait(*s));
        CListView* list = s->Window().List(CTarnwickDlg::kTraceRoute);
        // The target is an address of the namespace itself, so the first probe already arrives:
        // one row, an echo reply and no router before it.
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(list->GetCell(0, kEchoMsgType), std::string("Echo Reply"));
    }

    void FingerShowsTheUsersEntry() {
        s->Dlg().SelectFunction(CTarnwickDlg::kFinger);
        // Smart address splitting takes user@host apart as it is typed.
        TypeInto(Combo(*s, CTarnwickDlg::kFinger, "Host or Address"), QString("alice@") + kServices);
        QCOMPARE(Combo(*s, CTarnwickDlg::kFinger, "Host or Address")->currentText(), QString(kServices));
        QCOMPARE(FindControl<QLineEdit>(s->Window().PageWidget(CTarnwickDlg::kFinger), "Query")->text(),
                 QString("alice"));
        QVERIFY(RunAndWait(*s));
        QVERIFY2(PaneText(*s, CTarnwickDlg::kFinger).contains("Alice Liddell"),
                 qPrintable(PaneText(*s, CTarnwickDlg::kFinger)));
        // The history keeps the text as it was typed, user included, although the field itself now
        // shows the host alone.
        QCOMPARE(Combo(*s, CTarnwickDlg::kFinger, "Host or Address")->itemText(0),
                 QString("alice@") + kServices);
    }

    void WhoIsAsksThePortGivenWithTheHost() {
        s->Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
        TypeInto(Combo(*s, CTarnwickDlg::kWhoIs, "Host or Address"), QString(kServices) + ":4343");
        TypeInto(Combo(*s, CTarnwickDlg::kWhoIs, "Query"), "example.test");
        QVERIFY(RunAndWait(*s));
        // The whole text is compared: the script ends its lines with CR LF, and the pane must show
        // plain line ends and nothing else.
        QCOMPARE(PaneText(*s, CTarnwickDlg::kWhoIs), QString("Query: example.test\nregistered\n"));
    }

    void NSLookUpAsksTheNameServer() {
        s->Dlg().SelectFunction(CTarnwickDlg::kNSLookUp);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kNSLookUp);
        auto* type = FindControl<QComboBox>(page, "Type of Search");
        const int address = type->findText("A - Address");
        type->setCurrentIndex(address);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the page would not learn of the new type without this line.
        emit type->activated(address);
        // Checked before typing, since the name server can be given only if the chosen type of
        // search enables its field.
        QVERIFY(Combo(*s, CTarnwickDlg::kNSLookUp, "Name Server")->isEnabled());
        TypeInto(Combo(*s, CTarnwickDlg::kNSLookUp, "Name Server"), kNameServer);
        TypeInto(Combo(*s, CTarnwickDlg::kNSLookUp, "Query"), "host.example.test");
        QVERIFY(RunAndWait(*s));
        QVERIFY2(PaneText(*s, CTarnwickDlg::kNSLookUp).contains("10.0.0.1"),
                 qPrintable(PaneText(*s, CTarnwickDlg::kNSLookUp)));
        QVERIFY2(s->box.texts.empty(), Messages(*s).constData());
    }

    void QuoteOfTheDayShowsTheQuote() {
        s->Dlg().SelectFunction(CTarnwickDlg::kQuoteOfDay);
        TypeInto(Combo(*s, CTarnwickDlg::kQuoteOfDay, "Host or Address"), kServices);
        QVERIFY(RunAndWait(*s));
        // fortune picks its text at random, so all that can be asked is that there is some.
        QVERIFY(!PaneText(*s, CTarnwickDlg::kQuoteOfDay).trimmed().isEmpty());
        QVERIFY2(s->box.texts.empty(), Messages(*s).constData());
    }

    void TimeByDaytimeShowsTheServersLine() {
        s->Dlg().SelectFunction(CTarnwickDlg::kTime);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kTime);
        ClickText(page, "&Daytime");
        auto* synchronize = page->findChild<QCheckBox*>();
        // Synchronizing the clock is not offered with Daytime, so the page's check box must be
        // disabled after the click.
        QVERIFY(!synchronize->isEnabled());
        TypeInto(Combo(*s, CTarnwickDlg::kTime, "Host or Address"), kServices);
        QVERIFY(RunAndWait(*s));
        // The year is the part of the daytime line that can be known beforehand.
        QVERIFY2(PaneText(*s, CTarnwickDlg::kTime).contains(QString::number(QDate::currentDate().year())),
                 qPrintable(PaneText(*s, CTarnwickDlg::kTime)));
        QVERIFY2(s->box.texts.empty(), Messages(*s).constData());
    }

    void NetScannerFindsTheOpenPort() {
        s->Dlg().SelectFunction(CTarnwickDlg::kNetScanner);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kNetScanner);
        ClickText(page, "Sc&an Ports:");
        TypeInto(Combo(*s, CTarnwickDlg::kNetScanner, "Address Range"), kServices);
        TypeInto(Combo(*s, CTarnwickDlg::kNetScanner, "Port Range"), "78-80");
        // A longer limit than the other runs get, as the scan tries ports on which nothing listens
        // too.
        QVERIFY(RunAndWait(*s, 30000));
        // The typed "78-80" comes back in the page's own spelling, with spaces around the dash.
        QCOMPARE(Combo(*s, CTarnwickDlg::kNetScanner, "Port Range")->currentText(), QString("78 - 80"));
        CListView* list = s->Window().List(CTarnwickDlg::kNetScanner);
        // Of ports 78, 79 and 80 only 79 has a server, inetd's finger, so a second row would mean
        // that a closed port was listed.
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(list->GetCell(0, kScanPort), std::string("79"));
        QCOMPARE(list->GetCell(0, kScanHostName), std::string("services.test"));
    }

    void DBScannerListsTheServicesOfARange() {
        s->Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kDBScanner);
        ClickText(page, "Sc&an Services");
        TypeInto(FindControl<QSpinBox>(page, "Start with service"), "79");
        TypeInto(FindControl<QSpinBox>(page, "End with service"), "79");
        QVERIFY(RunAndWait(*s));
        CListView* list = s->Window().List(CTarnwickDlg::kDBScanner);
        // The range is the single port 79, and it must give one row, finger over tcp.
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(list->GetCell(0, kServiceName), std::string("finger"));
        QCOMPARE(list->GetCell(0, kServiceProtocol), std::string("tcp"));
    }

    // Port 4345 runs whois-open.sh, which never ends the connection by itself. The run is
    // therefore still busy when the window closes, and only the close can have stopped it.
    void ClosingDuringARunStopsItAndKeepsTheLog() {
        s->Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
        TypeInto(Combo(*s, CTarnwickDlg::kWhoIs, "Host or Address"), QString(kServices) + ":4345");
        TypeInto(Combo(*s, CTarnwickDlg::kWhoIs, "Query"), "x");
        Click(s->Window().GoButton());
        // Waiting for the greeting makes sure that there is received text to keep before the
        // window is closed.
        QTRY_VERIFY(PaneText(*s, CTarnwickDlg::kWhoIs).contains("hello"));
        QVERIFY(s->Dlg().IsBusy());
        s->Close();
        QVERIFY(!s->Dlg().IsBusy());
        // The session is destroyed before the files are read, so the log and settings are what a
        // finished program leaves on disk.
        s.reset();
        QVERIFY(home->ReadData("WhoIs.log").find("hello") != std::string::npos);
        const std::string settings = home->ReadSettings();
        QVERIFY(settings.find("RememberLastFunction=dword:3") != std::string::npos);
        // The recent host is kept with its port, as it was typed.
        QVERIFY(settings.find("Recent Host List=sz:127.0.30.1:4345;") != std::string::npos);
    }

    void AHostOfThreeHundredCharactersIsAnsweredAndTheWindowStaysUsable() {
        s->Dlg().SelectFunction(CTarnwickDlg::kQuoteOfDay);
        // Longer than any name DNS allows (255 bytes), so it can never be looked up. The run must
        // end with exactly one message box.
        TypeInto(Combo(*s, CTarnwickDlg::kQuoteOfDay, "Host or Address"), QString(300, 'h'));
        QVERIFY(RunAndWait(*s));
        QVERIFY2(s->box.texts.size() == 1, Messages(*s).constData());
        QVERIFY(s->Window().GoButton()->isEnabled());
        TypeInto(Combo(*s, CTarnwickDlg::kQuoteOfDay, "Host or Address"), kServices);
        QVERIFY(RunAndWait(*s));
        // Still one box: the second run, to a real host, added no message of its own.
        QCOMPARE(s->box.texts.size(), std::size_t(1));
    }

private:
    // Declared before the session, so that without a cleanup the session would still be destroyed
    // first.
    std::unique_ptr<CTestHome> home;
    std::unique_ptr<CTestSession> s;
};

// Run as nobody in a namespace of its own, where no ICMP socket can be opened.
class GuiNoIcmpTest : public QObject {
    Q_OBJECT

private slots:
    void StartUpSaysItOnceAndGoStaysDisabledOnPingAndTraceRoute() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        QCOMPARE(s.box.texts.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(s.box.texts.front()).startsWith("This release of Tarnwick requires Sockets 2!"));
        // Goes through every function, because Go is one button for all pages and has to follow
        // the selected one: disabled on Ping and TraceRoute, enabled elsewhere.
        for (int tab = 0; tab < CTarnwickDlg::kFunctionCount; ++tab) {
            s.Dlg().SelectFunction(tab);
            const bool icmp = tab == CTarnwickDlg::kPing || tab == CTarnwickDlg::kTraceRoute;
            QCOMPARE(s.Window().GoButton()->isEnabled(), !icmp);
        }
        // A finished run on another page must not bring Go back on Ping, nor repeat the start-up
        // message; the checks below cover both.
        s.Dlg().SelectFunction(CTarnwickDlg::kDBScanner);
        QVERIFY(RunAndWait(s));
        s.Dlg().SelectFunction(CTarnwickDlg::kPing);
        QVERIFY(!s.Window().GoButton()->isEnabled());
        QVERIFY(!s.Window().List(CTarnwickDlg::kPing)->isEnabled());
        QCOMPARE(s.box.texts.size(), std::size_t(1));
    }
};

// Plays two parts. Without the variable it is the parent, which needs root, makes the namespaces
// and starts itself in each; with it, it is the child that runs one test class and returns the
// number of failed tests.
int main(int argc, char** argv) {
    const char* child = std::getenv(kChildVariable);
    if (child) {
        // Qt reads the platform when the application object is made, so this has to come before
        // it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        if (std::string(child) == "no-icmp") {
            GuiNoIcmpTest test;
            return QTest::qExec(&test, argc, argv);
        }
        GuiFunctionsTest test;
        return QTest::qExec(&test, argc, argv);
    }
    if (!IsRoot()) {
        std::cout << "SKIP: the window's tests against real servers need root for their namespaces\n";
        return 0;
    }
    // The path of the running program itself, which holds whatever argv[0] or the current folder
    // is.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // Handed on to both children, so a test named on the command line reaches Qt Test there. A
    // name that exists in one class is unknown to the other.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Takes the options by value, as it fills in the environment and time limit for this one run.
    // The child's output is printed only after it has ended.
    auto run = [&](CRunOptions options, const std::string& which) {
        options.env = {std::string(kChildVariable) + "=" + which, "QT_QPA_PLATFORM=offscreen"};
        options.timeout = std::chrono::minutes(4);
        std::vector<std::string> command{self};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const CRunResult result = RunCommand(command, options);
        std::cout << result.out << std::flush;
        std::cerr << result.err << std::flush;
        return result.status;
    };
    int status = 0;
    {
        // The inner block ends the host, with its servers, before the second namespace is made.
        std::unique_ptr<CServiceHost> host = MakeHost();
        if (!host) {
            std::cerr << "FAIL: the servers did not start\n";
            return 1;
        }
        status = run(host->Netns().Options(), "functions");
    }
    CNetns bare("gui-noicmp");
    CRunOptions nobody = bare.Options();
    nobody.asNobody = true;
    const int noIcmp = run(nobody, "no-icmp");
    // The second pass runs even if the first failed. The first failure's status is the one
    // returned; otherwise the second pass decides.
    return status != 0 ? status : noIcmp;
}

#include "gui_functions_test.moc"
