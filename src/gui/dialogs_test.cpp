// The Settings sheet and the auxiliary dialogs as a user meets them, offscreen: the sheet's tabs
// and keys, every page's values in the settings file when the sheet closes and their effect on
// the running window, Diagnostics, Tip of the Day, About, Winsock Information with Print, Save
// and Copy, the help commands and Compact Database. File choosers, the printer and the URL
// opener are seams.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "keepalive/keep_alive_group.h"
#include "gui/file_chooser.h"
#include "gui/output_commands_view.h"
#include "gui/settings_sheet.h"
#include "gui/sound_player.h"
#include "gui/test_gui_session.h"
#include "gui/tip_of_the_day_dialog.h"
#include "gui/url_opener.h"
#include "platform/resolver.h"
#include "platform/shipped_data.h"
#include "shell/tip_of_the_day.h"

namespace {

// Runs what the user does in the modal window the command opens, then gives the command.
void InModal(const std::function<void(QDialog*)>& action, const std::function<void()>& command) {
    // Stays false when the command returns without having run a modal event loop, or when the
    // check for the dialog fails. A QVERIFY in the lambda leaves only the lambda, so the outer
    // function needs this flag to notice.
    bool ran = false;
    // Queued before the command is given, because the command blocks in the dialog's exec. The
    // dialog's own event loop then fires the timer, and the action runs while the window is open.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal window");
        ran = true;
        if (!QTest::qWaitForWindowExposed(dialog)) qWarning("the dialog was not shown");
        // QApplication::focusWidget answers for the active window only, and many actions send
        // their keys to that widget.
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog)) qWarning("the dialog did not become active");
        action(dialog);
        // Ends exec when the action left the window open, also when a failed check made the action
        // return early. Otherwise the command would never come back and the test would hang.
        if (dialog->isVisible()) dialog->reject();
    });
    command();
    QVERIFY2(ran, "the command opened no window");
}

// Finds a control by its accessible name or, for buttons, by its text with the "&" in it, as in
// "&Add". The first match wins, and the result is null when there is none.
template <typename T>
T* Find(QWidget* root, const QString& text) {
    for (T* control : root->findChildren<T*>()) {
        // Skips controls hidden below root. With the dialog as root this leaves out the tab pages
        // not in front; with a page as root its controls are found even when another tab is
        // showing.
        if (!control->isVisibleTo(root)) continue;
        if (control->accessibleName() == text) return control;
        // Only buttons have text() as a label, so the comparison is compiled for button types
        // alone. A QLineEdit also has text(), but that is what the user typed.
        if constexpr (std::is_base_of_v<QAbstractButton, T>) {
            if (control->text() == text) return control;
        }
    }
    return nullptr;
}

// Callers use the result at once without testing it, so the warning is what names a missing box.
QCheckBox* Check(QWidget* root, const QString& text) {
    QCheckBox* box = Find<QCheckBox>(root, text);
    if (!box) qWarning() << "no check box" << text;
    return box;
}

// Takes the place of the real opener: it notes each address in the order of the calls and answers
// with handled. Setting handled to false plays a system that cannot open the address.
struct CRecordingOpener : IUrlOpener {
    bool Open(const std::string& url) override {
        urls << ToQt(url);
        return handled;
    }
    QStringList urls;
    bool handled = true;
};

// Every field is named (buddy label or accessible name) and the mnemonics of one page are
// unique.
void CheckAccessible(QWidget* page, const QString& where) {
    QSet<QChar> mnemonics;
    // Takes the letter after the first "&" in lower case, so "&Add" and "Upd&ate" would both claim
    // "a" and clash on one page.
    auto take = [&](const QString& text) {
        const int at = text.indexOf('&');
        // A text without "&", or with one as its last character, has no mnemonic; the test also
        // keeps at(at + 1) inside the string.
        if (at < 0 || at + 1 >= text.size()) return;
        const QChar key = text.at(at + 1).toLower();
        QVERIFY2(!mnemonics.contains(key), qPrintable(where + ": mnemonic " + key + " twice"));
        mnemonics.insert(key);
    };
    // Gathered from the labels before the fields are looked at, since a field without an
    // accessible name passes only when a label has it as buddy.
    QSet<QWidget*> buddies;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        take(label->text());
        if (label->buddy()) buddies.insert(label->buddy());
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        take(button->text());
        QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(),
                 qPrintable(where + ": a button without a name"));
    }
    const QList<QWidget*> fields = page->findChildren<QWidget*>();
    for (QWidget* field : fields) {
        const bool input = qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field) ||
                           qobject_cast<QComboBox*>(field) || qobject_cast<QListWidget*>(field) ||
                           qobject_cast<QPlainTextEdit*>(field);
        // A spin box or an editable combo box holds a line edit of its own. That inner edit is
        // skipped, because the outer control is the one that carries the name.
        if (!input || qobject_cast<QComboBox*>(field->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(field->parentWidget())) {
            continue;
        }
        QVERIFY2(!field->accessibleName().isEmpty() || buddies.contains(field),
                 qPrintable(where + ": a field without a name"));
    }
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each one builds its own home and
// session. The choosers, the sound player and the URL opener are set for the whole program, so a
// test that replaces one puts it back itself.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void WithoutTheDatabaseTheSheetHasTwoTabsAndEscKeepsChanges();
    void EveryPageIsInTheSettingsFileWhenTheSheetCloses();
    void DiagnosticsWritesOnlyOnAccept();
    void TipOfTheDayShowsTheShippedTipsInTurn();
    void AboutShowsTheVersionAndTheHomepage();
    void WinsockInformationPrintsSavesAndCopiesItsReport();
    void HelpOpensShippedPagesAndSaysWhenItCannot();
    void CompactDatabaseFromTheMenu();
    void EveryDialogIsNamedWithUniqueMnemonics();
};

// The start option leaves the database closed, and the sheet then has two tabs instead of the four
// of the next test. The sheet is opened by F9 here and by the menu there, so both ways in are
// covered.
void DialogsTest::WithoutTheDatabaseTheSheetHasTwoTabsAndEscKeepsChanges() {
    CTestHome home;
    CTestSession s(home);
    s.Start("\"Ping://x?Don't Open DB\"");
    // Checked before the sheet opens, so that the label's absence at the end can only come from
    // the change made in the sheet.
    QVERIFY(FindControl<QLabel>(&s.Window(), "Activity")->isVisibleTo(&s.Window()));
    InModal(
        [&](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Tarnwick Settings"));
            auto* tabs = dialog->findChild<QTabWidget*>();
            QCOMPARE(tabs->count(), 2);
            QCOMPARE(tabs->tabText(0), QString("General"));
            QCOMPARE(tabs->tabText(1), QString("KeepAlive"));
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(),
                     Check(dialog, "Remember &Window Position"));
            // Ctrl+Shift+Tab on the first goes to the last; Ctrl+Tab on the last to the first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(tabs->currentIndex(), 1);
            QCOMPARE(QApplication::focusWidget(),
                     Check(tabs->widget(1), "Send &Keep Alive Messages"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), 0);
            Check(dialog, "Hide &Animation")->click();
            // Sent to the control with the focus, as a real key would be; the check box does not
            // use it, and it travels up to the dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        },
        [&] { QTest::keyClick(s.Window().Tabs(), Qt::Key_F9); });
    QVERIFY(home.ReadSettings().find("Hide Animation=sz:Yes") != std::string::npos);
    QVERIFY(!FindControl<QLabel>(&s.Window(), "Activity")->isVisibleTo(&s.Window()));
    // The session must be out of its settings and modal states again once the sheet has closed,
    // whatever key closed it.
    QVERIFY(!s.Dlg().SettingsOpen());
    QVERIFY(!s.Dlg().Modal());
}

// Changes values on all four pages in one visit, then looks for them in three places: the settings
// file, the running window and a second session on the same home. The mail account is read back
// from the database.
void DialogsTest::EveryPageIsInTheSettingsFileWhenTheSheetCloses() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    QVERIFY(s.Dlg().Database().IsDatabaseOpen());
    // Makes the last function something other than Ping. The click on Remember Last Function below
    // stores -1, and the next start must then show Ping rather than WhoIs.
    s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
    InModal(
        [&](QDialog* dialog) {
            auto* tabs = dialog->findChild<QTabWidget*>();
            QCOMPARE(tabs->count(), 4);
            QWidget* general = tabs->widget(0);
            Check(general, "Remember Last &Function")->click();
            Check(general, "Hide Status &Lights")->click();
            Check(general, "&Smart Address Splitting")->click();
            TypeInto(Find<QLineEdit>(general, "WhoIs Firewall"), "wall.example");
            auto* family = Find<QComboBox>(general, "Address Family");
            QCOMPARE(family->currentText(), QString("System order"));
            QCOMPARE(family->count(), 3);
            // findText gives -1 for an unknown text, which would clear the choice; the stored
            // "Address Family=dword:6" and the resolver's kIPv6 further down show that the entry
            // was found.
            family->setCurrentIndex(family->findText("IPv6 only"));

            tabs->setCurrentIndex(1);
            QWidget* keepAlive = tabs->widget(1);
            auto* every = Find<QSpinBox>(keepAlive, "Send Every (minutes)");
            auto* pingHost = Find<QLineEdit>(keepAlive, "Ping Host");
            // The interval follows the Keep Alive box: disabled before the click, enabled after
            // it.
            QVERIFY(!every->isEnabled());
            Check(keepAlive, "Send &Keep Alive Messages")->click();
            QVERIFY(every->isEnabled());
            QVERIFY(pingHost->isEnabled());
            // The box alone does not open every field: Ping Host can be used now, while Time Host
            // stays disabled.
            QVERIFY(!Find<QComboBox>(keepAlive, "Time Host")->isEnabled());
            // 99 is above what the field accepts. It is corrected to 60 when the focus moves on,
            // and 60 is what the file and the group's options must hold later.
            TypeInto(every, "99");
            pingHost->setFocus();  // the field is left
            QCOMPARE(every->value(), 60);
            TypeInto(pingHost, "127.0.0.1");

            // Pressed inside the Ping Host field, so this also shows that a field on the page does
            // not keep Ctrl+Tab for itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QWidget* mail = tabs->widget(2);
            QCOMPARE(QApplication::focusWidget(), Check(mail, "Check For &New Mail"));
            auto* sound = Find<QLineEdit>(mail, "Sound");
            QVERIFY(!Find<QSpinBox>(mail, "Check Every (minutes)")->isEnabled());
            Check(mail, "Check For &New Mail")->click();
            QVERIFY(Find<QSpinBox>(mail, "Check Every (minutes)")->isEnabled());
            // The sound field depends on two boxes: with only the mail check on it stays disabled,
            // and it opens when Play a Sound is ticked as well.
            QVERIFY(!sound->isEnabled());
            Check(mail, "Pla&y a Sound")->click();
            QVERIFY(sound->isEnabled());
            // "Test" plays the sound as written, the bell (an empty name) when there is none.
            std::vector<std::string> played;
            SetSoundPlayer([&](const std::string& file) { played.push_back(file); });
            Click(Find<QPushButton>(mail, "Test"));
            TypeInto(sound, "/tmp/new mail.wav");
            Click(Find<QPushButton>(mail, "Test"));
            SetSoundPlayer(nullptr);
            QCOMPARE(played, (std::vector<std::string>{"", "/tmp/new mail.wav"}));
            // Hands out a path only when the request has the expected title and default name. Any
            // other request gets an empty string, as if the user had cancelled, and the comparison
            // of the field below then fails.
            SetFileChooser([](QWidget*, const CFileRequest& request) {
                return request.title == "Select your E-Mail Program ..." && request.defaultName == "/usr/bin/mutt"
                           ? QString("/opt/my mail/client")
                           : QString();
            });
            // Typed as a command line, with two leading blanks and an argument. The chooser must
            // be offered the bare program, so "  /usr/bin/mutt -y" has to arrive as
            // "/usr/bin/mutt".
            TypeInto(Find<QLineEdit>(mail, "E-Mail Program"), "  /usr/bin/mutt -y");
            Click(Find<QAbstractButton>(mail, "Browse for the e-mail program"));
            SetFileChooser(nullptr);
            // The chosen path has a blank in it, so it must come back in quotes; otherwise what
            // follows the blank would read like an argument.
            QCOMPARE(Find<QLineEdit>(mail, "E-Mail Program")->text(),
                     QString("\"/opt/my mail/client\""));

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QWidget* accounts = tabs->widget(3);
            auto* add = Find<QPushButton>(accounts, "&Add");
            // Disabled while the form is empty, and enabled once the profile, host, user name,
            // password and security are set.
            QVERIFY(!add->isEnabled());
            TypeInto(Find<QLineEdit>(accounts, "Profile"), "Home");
            TypeInto(Find<QLineEdit>(accounts, "POP Host"), "pop.example");
            TypeInto(Find<QLineEdit>(accounts, "Username"), "me");
            TypeInto(Find<QLineEdit>(accounts, "Password"), "secret");
            Find<QComboBox>(accounts, "Security")->setCurrentIndex(kMailPop3s);
            QVERIFY(add->isEnabled());
            Click(add);
            QCOMPARE(Find<QListWidget>(accounts, "Accounts")->count(), 1);
            // One button serves for adding and for updating. Right after the add it has changed
            // its text and must be disabled.
            QCOMPARE(add->text(), QString("Upd&ate"));
            QVERIFY(!add->isEnabled());
            // The title bar's close keeps everything too.
            dialog->close();
        },
        [&] { s.Window().Action(CMainMenu::kSettings)->trigger(); });
    const std::string stored = home.ReadSettings();
    // The boxes were clicked, not set, so the stored value depends on where each one started:
    // Smart Address Splitting was on and becomes No, Hide Status Lights was off and becomes Yes.
    // Some switches are stored as the words Yes and No, others as the number 1.
    for (const char* line : {"RememberLastFunction=dword:-1", "Hide Status Lights=sz:Yes",
                             "Smart Address Splitting=sz:No", "Keep Alive=dword:1",
                             "Keep Alive Timeout=dword:60", "Ping Host=sz:127.0.0.1",
                             "Check For New Mail=dword:1", "Play A Sound=dword:1",
                             "Program=sz:\"/opt/my mail/client\"", "Address Family=dword:6"}) {
        // The whole file goes into the message, so a failure shows what was stored in place of the
        // line.
        QVERIFY2(stored.find(line) != std::string::npos, (std::string(line) + " in " + stored).c_str());
    }
    QVERIFY(stored.find("[WhoIs]") != std::string::npos);
    QVERIFY(stored.find("FireWall=sz:wall.example") != std::string::npos);
    // The running window took the new values.
    QVERIFY(!s.Dlg().SmartAddressSplitting());
    QVERIFY(s.Dlg().Loop().Resolver().AddressFamily() == platform::EAddressFamily::kIPv6);
    // The group that does the work must have the new options without a restart; a value that
    // reached only the file would fail here.
    QVERIFY(s.session.Groups().keepAlive->Options().keepAlive);
    QCOMPARE(s.session.Groups().keepAlive->Options().timeout, 60);
    QVERIFY(s.Window().Action(CMainMenu::kCheckForMail)->isEnabled());
    QVERIFY(!FindControl<QWidget>(&s.Window(), "Status lights")->isVisibleTo(&s.Window()));
    CMailAccount account;
    // Accounts are kept in the database and not in the settings file, so this is the only place to
    // see that the page stored its entry.
    s.Dlg().Database().GetMailAccount("Home", account);
    QCOMPARE(account.security, kMailPop3s);
    QCOMPARE(account.host, std::string("pop.example"));
    // The next start shows Ping.
    s.Close();
    // Uses the same home, so it starts from what the first session left; that one is closed first.
    CTestSession again(home);
    again.Start();
    QCOMPARE(again.Dlg().SelectedFunction(), int(CTarnwickDlg::kPing));
}

// Opens the window twice. Esc must drop the change, unlike in the Settings sheet, so the second
// visit has to find the box clear again; only Accept Changes writes.
void DialogsTest::DiagnosticsWritesOnlyOnAccept() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    auto open = [&] {
        QTest::keyClick(s.Window().Tabs(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    };
    InModal(
        [](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Tarnwick Diagnostics"));
            Check(dialog, "Enable trace files")->click();
            QTest::keyClick(dialog, Qt::Key_Escape);
        },
        open);
    // The name must be missing altogether: a stored 0 would mean that Esc had written the
    // settings.
    QVERIFY(home.ReadSettings().find("Trace Files") == std::string::npos);
    InModal(
        [](QDialog* dialog) {
            QVERIFY(!Check(dialog, "Enable trace files")->isChecked());
            Check(dialog, "Enable trace files")->click();
            Check(dialog, "Program Trace")->click();
            Click(Find<QPushButton>(dialog, "&Accept Changes"));
        },
        open);
    const std::string stored = home.ReadSettings();
    QVERIFY(stored.find("Trace Files=dword:1") != std::string::npos);
    QVERIFY(stored.find("Program Trace=dword:1") != std::string::npos);
    // This box was not touched. Accepting writes it too, with its value 0.
    QVERIFY(stored.find("Disable RAS Features=dword:0") != std::string::npos);
    // Nothing changes in the running program.
    QVERIFY(!s.Dlg().TraceFiles());
}

// Sees three tips over two openings: two in the first window by way of the Next button, and the
// third in a new window. The place in the list therefore has to outlive the dialog.
void DialogsTest::TipOfTheDayShowsTheShippedTipsInTurn() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    QString first, second;
    InModal(
        [&](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Tarnwick Tip of the Day"));
            // The cast is unchecked and holds because the Tip of the Day command opens this dialog
            // class.
            auto* tips = static_cast<CTipOfTheDayDialog*>(dialog);
            first = tips->TipLabel()->text();
            Click(tips->NextButton());
            second = tips->TipLabel()->text();
            // Turns the tips at startup off; the stored setting is checked after the window has
            // closed.
            tips->StartupBox()->click();
            Click(Find<QPushButton>(dialog, "&Close"));
        },
        [&] { s.Window().Action(CMainMenu::kTipOfTheDay)->trigger(); });
    QVERIFY(!first.isEmpty());
    QVERIFY(first != second);
    // Both texts are shown in place of a tip when the tips cannot be had. They are not empty, so
    // the check for an empty label would let them through.
    QVERIFY(first != CTipOfTheDay::kCorrupted && first != CTipOfTheDay::kNotFound);
    QVERIFY(!CTipOfTheDay::ShowAtStartup(s.Dlg().Settings(), {}));
    // The next opening goes on after the tip last shown.
    InModal(
        [&](QDialog* dialog) {
            const QString third = static_cast<CTipOfTheDayDialog*>(dialog)->TipLabel()->text();
            QVERIFY(third != first && third != second);
        },
        [&] { s.Window().Action(CMainMenu::kTipOfTheDay)->trigger(); });
}

// Compares the text with its line ends, so a changed break or blank line fails as well as a
// changed word.
void DialogsTest::AboutShowsTheVersionAndTheHomepage() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    InModal(
        [](QDialog* dialog) {
            auto* browser = dialog->findChild<QTextBrowser*>();
            // The word joiners that keep the address on one line are not part of the text.
            const QString text = browser->toPlainText().remove(QChar(0x2060));
            QCOMPARE(dialog->windowTitle(), QString("About Tarnwick"));
            QVERIFY(text.contains("Version 2.5 beta 3 (Build 10/30/1999-9)\n"));
            QVERIFY(text.contains("(Press 'F1' for more information)\n\n"));
            // The full stop belongs to the sentence: the link checked below ends with the slash.
            QVERIFY(text.contains("from the Tarnwick homepage: https://tarnwick.invalid/.\n"));
            // The homepage is one link, whole.
            QVERIFY(browser->toHtml().contains("href=\"https://tarnwick.invalid/\""));
            QVERIFY(browser->isReadOnly());
        },
        [&] { s.Window().Action(CMainMenu::kAbout)->trigger(); });
}

// Sends one report to the printer, a file and the clipboard from a single opening of the window,
// then compares what arrived.
void DialogsTest::WinsockInformationPrintsSavesAndCopiesItsReport() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    const QString saved = ToQt(home.Data()) + "/WinSock.txt";
    const QString pdf = ToQt(home.Data()) + "/WinSock.pdf";
    QString documentName;
    // Takes the place of the print dialog. It notes the document name already set, turns the
    // output to a PDF file that can be read back, and returns true as an accepted dialog would.
    SetPrinterChooser([&](QWidget*, QPrinter& printer) {
        documentName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    InModal(
        [&](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Winsock Information"));
            QCOMPARE(Find<QLineEdit>(dialog, "Windows Sockets Version")->text(), QString("1.1"));
            // The largest IPv4 packet of 65535 bytes less 20 for the IP header and 8 for the UDP
            // header.
            QCOMPARE(Find<QLineEdit>(dialog, "Maximum UDP Datagram Size")->text(),
                     QString("65507"));
            QVERIFY(Find<QPlainTextEdit>(dialog, "General Information")
                        ->toPlainText()
                        .contains("IP_TTL"));
            Click(Find<QPushButton>(dialog, "&Print"));
            // Gives the path only for a request that offers "WinSock", adds "txt" and asks before
            // overwriting; otherwise it acts as a cancel, and the file is missing when it is
            // opened below.
            SetFileChooser([&](QWidget*, const CFileRequest& request) {
                return request.defaultName == "WinSock" && request.defaultSuffix == "txt" &&
                               request.confirmOverwrite
                           ? saved
                           : QString();
            });
            Click(Find<QPushButton>(dialog, "&Save"));
            // The folder does not exist, so the second save must fail. The dialog has to stay
            // usable, as Copy is clicked next.
            SetFileChooser(
                [](QWidget*, const CFileRequest&) { return QString("/nonexistent/folder/x.txt"); });
            Click(Find<QPushButton>(dialog, "&Save"));
            SetFileChooser(nullptr);
            Click(Find<QPushButton>(dialog, "&Copy to Clipboard"));
        },
        [&] { QTest::keyClick(s.Window().Tabs(), Qt::Key_F11); });
    SetPrinterChooser(nullptr);
    QCOMPARE(documentName, QString("Winsock Information"));
    QProcess pdftotext;
    // Needs the pdftotext program on the path. The "-" sends the text to standard output, and
    // -layout keeps the words placed as on the page.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(pdftotext.waitForFinished(20000));
    // pdftotext ends a page with a form feed; trimming removes it, so that endsWith finds the page
    // number.
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput()).trimmed();
    QVERIFY2(printed.startsWith("Tarnwick Version 2.5 beta 3"), qPrintable(printed));
    QVERIFY(printed.endsWith("Page 1"));
    QVERIFY(printed.contains("Windows Sockets Version 1.1 Highest 2.2"));
    QVERIFY(printed.contains("Maximum UDP datagram size: 65507"));
    QVERIFY(printed.contains("IP_TTL"));
    QFile file(saved);
    // Opened without the Text flag, so the line ends arrive as written; the checks below look for
    // CR LF.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    for (const QString& text : {QApplication::clipboard()->text(), report}) {
        const int numbers = text.indexOf("\r\n\r\nWindows Sockets Version 1.1 Highest 2.2\r\n");
        // Above 0 means both that the numbers were found and that some heading stands before them.
        QVERIFY(numbers > 0);
        QVERIFY(text.contains("Maximum UDP datagram size: 65507\r\n\r\nGeneral Information:\r\n"));
        // Compares from the numbers on and leaves out the heading, which is not required to be the
        // same in both copies.
        QCOMPARE(text.mid(numbers), report.mid(report.indexOf("\r\n\r\nWindows")));
    }
    // Exactly one message: the failed save reports its path, while the print, the good save and
    // the copy say nothing.
    QCOMPARE(s.box.texts, std::vector<std::string>{"Cannot create /nonexistent/folder/x.txt"});
}

// Runs in two halves around one recording opener: first it accepts each address and no message may
// appear, then it refuses them.
void DialogsTest::HelpOpensShippedPagesAndSaysWhenItCannot() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    CRecordingOpener opener;
    SetUrlOpener(&opener);
    QTest::keyClick(s.Window().Tabs(), Qt::Key_F1);
    s.Window().Action(CMainMenu::kReportProblem)->trigger();
    s.Window().Action(CMainMenu::kHomepage)->trigger();
    s.Window().Action(CMainMenu::kGiveFeedback)->trigger();
    const QString help =
        ToQt(CHelpCommands::FileUrl(platform::ShippedDataFolder() + "help/"));
    // The list is compared whole, so the order of the commands counts and none may open a second
    // address.
    QCOMPARE(opener.urls, (QStringList{help + "index.html", help + "report-a-problem.html",
                                       "https://tarnwick.invalid/",
                                       "mailto:feedback@tarnwick.invalid"}));
    QVERIFY(s.box.texts.empty());
    // From here two commands fail but only one message is expected: the help page reports it, the
    // homepage stays silent.
    opener.handled = false;
    s.Window().Action(CMainMenu::kHelpOnHelp)->trigger();
    s.Window().Action(CMainMenu::kHomepage)->trigger();
    // The opener is a local object, so the program must stop pointing at it before the test ends.
    SetUrlOpener(nullptr);
    QCOMPARE(s.box.texts, std::vector<std::string>{"Failed to launch help."});
}

// The database is in use by the session while it is compacted, so it must be open again when the
// command returns, with no message shown.
void DialogsTest::CompactDatabaseFromTheMenu() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    QAction* compact = s.Window().Action(CMainMenu::kCompactDatabase);
    QVERIFY(compact->isEnabled());
    compact->trigger();
    QVERIFY(std::filesystem::exists(home.Data() + "/Tarnwick.db1"));
    QVERIFY(s.Dlg().Database().IsDatabaseOpen());
    QVERIFY(s.box.texts.empty());
}

void DialogsTest::EveryDialogIsNamedWithUniqueMnemonics() {
    CTestHome home;
    CTestSession s(home);
    s.Start();
    InModal(
        [](QDialog* dialog) {
            auto* tabs = dialog->findChild<QTabWidget*>();
            // Each page is checked by itself, so two pages may use the same mnemonic. The pages
            // need not be brought to the front, as findChildren also returns hidden controls.
            for (int i = 0; i < tabs->count(); ++i) CheckAccessible(tabs->widget(i), tabs->tabText(i));
        },
        [&] { s.Window().Action(CMainMenu::kSettings)->trigger(); });
    const std::pair<CMainMenu::ECommand, const char*> dialogs[] = {
        {CMainMenu::kWinsockInformation, "Winsock Information"},
        {CMainMenu::kTipOfTheDay, "Tip of the Day"},
        {CMainMenu::kAbout, "About"}};
    for (const auto& [command, name] : dialogs) {
        // The init captures make copies of their own, because C++17 does not let a lambda capture
        // a structured binding directly.
        InModal([name = name](QDialog* dialog) { CheckAccessible(dialog, name); },
                [&, command = command] { s.Window().Action(command)->trigger(); });
    }
    // Opened by a direct call, since the table above holds main menu commands only.
    InModal([](QDialog* dialog) { CheckAccessible(dialog, "Diagnostics"); },
            [&] { s.Window().Dialogs().Diagnostics(); });
}

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin when it is constructed;
    // the tests then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    DialogsTest test;
    // Returns 0 when every test passed, so the result serves as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "dialogs_test.moc"
