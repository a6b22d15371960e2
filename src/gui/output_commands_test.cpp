// The window's output commands as a user meets them, offscreen: Save through the file seam (text
// and CSV, a folder that cannot be written), Print to a PDF file read back with pdftotext, Copy
// results to Clipboard, Find and Find Next with their message, Output Font through the font seam
// and its stored form, Clear Recent List, and the right-button menus with "Use in ...".
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "gui/file_chooser.h"
#include "foundation/result_columns.h"
#include "gui/find_dialog.h"
#include "gui/output_commands_view.h"
#include "gui/test_gui_session.h"
#include "platform/test_scripted_server.h"
#include "platform/test_support.h"
#include "shell/report_file.h"
#include "tcpquery/whois_page.h"

namespace {

// A WhoIs run through the page against a loopback server that gives this answer.
void ShowWhoIsAnswer(CTestSession& s, const std::string& answer) {
    // The server is a local, so it lives just as long as this helper; the run has to end inside
    // RunAndWait. A failed QVERIFY here returns from the helper alone and marks the test as
    // failed, while the calling test goes on.
    platform::CRequestServer server("127.0.0.1", answer);
    s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
    CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kWhoIs);
    TypeInto(FindControl<QComboBox>(page, "Host or Address"),
             QString("127.0.0.1:%1").arg(server.Port()));
    TypeInto(FindControl<QComboBox>(page, "Query"), "example.org");
    QVERIFY(RunAndWait(s));
    QVERIFY(s.Dlg().IsExpanded());
    // Eight characters are enough to tell that the answer arrived. For the print test they are
    // "a", tab, "b", CR, LF and "who", so Text() has to give tabs and CRLF line ends back as the
    // server sent them.
    QVERIFY(s.Window().Pane(CTarnwickDlg::kWhoIs)->Text().find(answer.substr(0, 8)) !=
            std::string::npos);
}

// The text of a PDF file, or of one page of it.
QString PdfText(const QString& path, int page = 0) {
    // -layout makes pdftotext keep the columns of the page, which the check of the tab stop needs.
    // The final "-" argument sends the text to standard output, and page 0 leaves out -f and -l,
    // so the whole file is read.
    QStringList arguments = {"-layout"};
    if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    QProcess process;
    process.start("pdftotext", arguments << path << "-");
    // waitForFinished is also false when pdftotext cannot be started. The empty string then fails
    // the caller's check of the header instead of hanging the test.
    if (!process.waitForFinished(20000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Chooses the item of a shown right-button menu by its submenu and text.
QAction* Item(QMenu& menu, const QString& submenu, const QString& text) {
    // An empty submenu name searches the top level, where a submenu is found by its own title
    // action, so its enabled state can be read too. The texts are compared with their ampersands.
    // The action belongs to the menu and must not be used after the menu runner has returned.
    for (QAction* action : menu.actions()) {
        if (submenu.isEmpty() && action->text() == text) return action;
        if (action->menu() && action->text() == submenu) {
            for (QAction* item : action->menu()->actions())
                if (item->text() == text) return item;
        }
    }
    // A null result reads to ShowMenu as a menu closed without a choice, so a misspelt text shows
    // up as a command that had no effect.
    return nullptr;
}

}  // namespace

// Each test declares its CTestHome before its session, so the session is destroyed first and its
// settings folder outlives it. Messages the window would show are collected in s.box and read from
// there, the latest one at the back.
class OutputCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test, also after a failed one. The choosers are kept for the
    // whole process and their lambdas hold references to locals of the test, so they have to go
    // before the next test can call them.
    void cleanup() {
        SetFileChooser(nullptr);
        SetPrinterChooser(nullptr);
        SetFontChooser(nullptr);
        SetMenuRunner(nullptr);
    }

    // Runs the whole way from the menu action to the finished PDF. Only the choice of printer is
    // replaced; paging and drawing are those of PrintReport.
    void PrintsAHundredLinesOnPagesWithHeaderFooterAndTabs() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        std::string answer = "a\tb\r\n";
        for (int i = 2; i <= 100; ++i) answer += "whois line " + std::to_string(i) + "\r\n";
        ShowWhoIsAnswer(s, answer);
        QTemporaryDir dir;
        const QString pdf = dir.path() + "/out.pdf";
        // Stands in for the print dialog: it sets up the printer it is given and returns true, as
        // OK would. The path is captured by reference and outlives the trigger below.
        SetPrinterChooser([&pdf](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        s.Window().Action(CMainMenu::kPrint)->trigger();
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains("Tarnwick Version 2.5 beta 3"), qPrintable(text));
        // How many pages a hundred lines fill depends on the fixed-pitch font the system has;
        // every page carries the header and its own number, and no number is missing or extra.
        int pages = 0;
        while (pages < 10 && !PdfText(pdf, pages + 1).trimmed().isEmpty()) ++pages;
        // Two pages are the least that make PrintReport call newPage. The counting loop stops at
        // 10, so a count of 10 means ten pages or more and fails, which also keeps the loop
        // finite.
        QVERIFY2(pages >= 2 && pages < 10, qPrintable(text));
        for (int page = 1; page <= pages; ++page) {
            const QString onPage = PdfText(pdf, page);
            // The text is trimmed first because pdftotext pads centred lines with blanks and ends
            // a page with a form feed.
            QVERIFY2(onPage.trimmed().startsWith("Tarnwick Version 2.5 beta 3"), qPrintable(onPage));
            QVERIFY2(onPage.trimmed().endsWith(QString("Page %1").arg(page)), qPrintable(onPage));
        }
        // With three pages counted, "Page 4" must not occur anywhere in the file.
        QVERIFY(!text.contains(QString("Page %1").arg(pages + 1)));
        QVERIFY(text.contains("whois line 100"));
        // The tab stops are eight columns apart: "a" fills column 0, the tab fills columns 1 to 7
        // with seven blanks, and "b" stands in column 8.
        QVERIFY2(text.contains("a       b"), qPrintable(text.left(2000)));
        QVERIFY(s.box.texts.empty());
    }

    // PrintReport finds no lines and returns before the painter begins on the printer. Beginning
    // would create the output file, so the missing file is the proof that no job was started.
    void AnEmptyReportStartsNoPrintJob() {
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + "/empty.pdf");
        QVERIFY(!PrintReport(printer, ""));
        QVERIFY(!QFile::exists(dir.path() + "/empty.pdf"));
    }

    void SavesTheReportAsTextOrTheListAsCsv() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        ShowWhoIsAnswer(s, "the answer\r\n");
        QTemporaryDir dir;
        CFileRequest asked;
        // The lambda captures this variable by reference, so a later assignment to it changes the
        // answer of the same chooser without setting a new one.
        QString chosen = dir.path() + "/Output.txt";
        SetFileChooser([&](QWidget*, const CFileRequest& request) {
            asked = request;
            return chosen;
        });
        s.Window().Action(CMainMenu::kSave)->trigger();
        // The name is proposed without its extension, which travels separately as the default
        // suffix. WhoIs has no list, so the filter offers text and all files but no CSV.
        QCOMPARE(asked.defaultName, QString("Output"));
        QCOMPARE(asked.defaultSuffix, QString("txt"));
        QVERIFY(asked.confirmOverwrite);
        QCOMPARE(ToQt(asked.filter),
                 QString("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"));
        // The file is compared byte for byte with the report, so a conversion of CRLF line ends on
        // the way to the disk would fail here.
        const std::string saved = platform::ReadWholeFile(FromQt(chosen));
        QCOMPARE(saved, s.Dlg().Function(CTarnwickDlg::kWhoIs).report());
        QVERIFY(saved.find("the answer\r\n") != std::string::npos);

        // A Ping list as comma-separated values, after a run of Ping.
        s.Dlg().SelectFunction(CTarnwickDlg::kPing);
        // Beginning and ending the function marks Ping as having run. Without this Save would stop
        // at the message that there is no output and the chooser would not be asked.
        s.Dlg().SetCurrentFunction(CTarnwickDlg::kPing);
        s.Dlg().BeginFunction();
        s.Dlg().EndFunction();
        CListView* list = s.Window().List(CTarnwickDlg::kPing);
        list->InsertRow(0, "1");
        list->SetCell(0, kEchoAddress, "192.0.2.7");
        list->SetCell(0, kEchoHostName, "host.example");
        chosen = dir.path() + "/ping.csv";
        s.Window().Action(CMainMenu::kSave)->trigger();
        QVERIFY(std::string(asked.filter).find("(*.csv)") != std::string::npos);
        // The row has six fields, and the three that were not set stay empty: after host.example
        // come three commas and nothing more, so the columns still match the headings.
        QCOMPARE(platform::ReadWholeFile(FromQt(chosen)),
                 std::string("#,Address,Host Name,Msg Type,TTL,Time\r\n"
                             "1,192.0.2.7,host.example,,,\r\n"));
        // The window heads the time with its unit; the file keeps the list's heading.
        QCOMPARE(list->headerItem()->text(5), QString("Time (ms)"));

        // A folder that cannot be written: the message and no file.
        chosen = dir.path() + "/Output.txt/inside.txt";
        // The path uses the Output.txt saved above as if it were a folder. That cannot be created
        // under any user rights, so the failure does not depend on who runs the test.
        s.Window().Action(CMainMenu::kSave)->trigger();
        QCOMPARE(s.box.texts.back(), "Cannot create " + FromQt(chosen));
        // The two files are Output.txt and ping.csv from the earlier saves; the failed one adds
        // nothing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // Sorted by a heading, the list still takes its cells, gives its selection and saves its
    // rows in the order the run gave.
    void ASortedListKeepsTheRunsOrderForTheRun() {
        // The list stands alone here, without window or session. Row numbers given to SetCell,
        // GetCell and SelectedRow are those of the run, while topLevelItem counts rows as they are
        // shown.
        CListView list("list");
        list.SetColumns({"#", "Address", "Time"});
        // These values tell sorting by number from sorting by text: as text the order would be
        // 100, 12, 3, as numbers it is 3, 12, 100.
        const char* times[] = {"12", "3", "100"};
        for (int row = 0; row < 3; ++row) {
            list.InsertRow(row, std::to_string(row + 1));
            list.SetCell(row, 2, times[row]);
        }
        // Reads the Time column from top to bottom as displayed, so each comparison below is about
        // the order on the screen.
        auto shown = [&list] {
            QStringList cells;
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                cells << list.topLevelItem(i)->text(2);
            }
            return cells.join(' ');
        };
        // Clicks on the same heading go through three states: ascending, descending, and with the
        // third click further down unsorted again.
        list.header()->sectionClicked(2);
        QCOMPARE(shown(), QString("3 12 100"));
        list.header()->sectionClicked(2);
        QCOMPARE(shown(), QString("100 12 3"));
        QCOMPARE(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A cell the run writes now lands in its row, which moves to its place.
        list.SetCell(1, 1, "192.0.2.2");
        // Row 1 of the run showed 3 and stood last. With 1000 it moves to the top, and the address
        // written just before has to move with it.
        list.SetCell(1, 2, "1000");
        QCOMPARE(shown(), QString("1000 100 12"));
        QCOMPARE(list.topLevelItem(0)->text(1), QString("192.0.2.2"));
        // The new row is number 3 for the run, but its 50 belongs between 100 and 12 in descending
        // order, so it is shown third and not last.
        list.InsertRow(3, "4");
        list.SetCell(3, 2, "50");
        QCOMPARE(shown(), QString("1000 100 50 12"));
        // The third row shown is the one with 50, which the run added as row 3, so the selection
        // must be translated from place 2 to row 3.
        list.setCurrentItem(list.topLevelItem(2));
        QCOMPARE(list.SelectedRow(), 3);
        // Row 0 of the run is now shown last, yet it is still read by its own number.
        QCOMPARE(list.GetCell(0, 2), std::string("12"));
        // The file follows the numbers 1 to 4 of the run, not the descending times on the screen.
        // Rows without an address keep an empty field between two commas.
        QCOMPARE(CReportFile::ListCsv(list, list.Headings()),
                 std::string("#,Address,Time\r\n1,,12\r\n2,192.0.2.2,1000\r\n3,,100\r\n"
                             "4,,50\r\n"));
        // The third click gives back the order of the run with the values it has by now, so 1000
        // stands second.
        list.header()->sectionClicked(2);
        QCOMPARE(shown(), QString("12 1000 100 50"));
        QVERIFY(!list.header()->isSortIndicatorShown());
    }

    void CopyResultsPutsTheReportOnTheClipboard() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        ShowWhoIsAnswer(s, "copied answer\r\n");
        // The marker makes sure that the comparison below cannot pass on text left from an earlier
        // copy.
        QApplication::clipboard()->setText("before");
        s.Window().Action(CMainMenu::kCopyResults)->trigger();
        QCOMPARE(FromQt(QApplication::clipboard()->text()),
                 s.Dlg().Function(CTarnwickDlg::kWhoIs).report());
        // An empty report copies nothing and says so.
        s.Window().OutputCommands().Commands();
        // Replaces the engine of this function with one whose report is always empty but keeps its
        // page, so the tab can still be selected and shown.
        s.Dlg().SetFunction(CTarnwickDlg::kQuoteOfDay,
                            {.page = s.Dlg().Page(CTarnwickDlg::kQuoteOfDay),
                             .report = [] { return std::string(); }});
        s.Dlg().SelectFunction(CTarnwickDlg::kQuoteOfDay);
        QApplication::clipboard()->setText("before");
        s.Window().Action(CMainMenu::kCopyResults)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QCOMPARE(s.box.texts.back(), std::string("There is no output to copy to the clipboard"));
        // A tab that never ran has no report, whatever its engine would write of its empty
        // fields; Save and Print say so as Copy does.
        s.Dlg().SelectFunction(CTarnwickDlg::kFinger);
        s.Window().Action(CMainMenu::kCopyResults)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QCOMPARE(s.box.texts.back(), std::string(COutputCommands::kNoOutputToCopy));
        // The flag shows that the refusal comes before the file dialog: a user with nothing to
        // save must not be asked for a name first.
        bool asked = false;
        SetFileChooser([&](QWidget*, const CFileRequest&) {
            asked = true;
            return QString();
        });
        s.Window().Action(CMainMenu::kSave)->trigger();
        SetFileChooser(nullptr);
        QVERIFY(!asked);
        QCOMPARE(s.box.texts.back(), std::string(COutputCommands::kNoOutputToSave));
        s.Window().Action(CMainMenu::kPrint)->trigger();
        QCOMPARE(s.box.texts.back(), std::string(COutputCommands::kNoOutputToPrint));
    }

    // Follows the search through two matches, the message at the end and the restart from the top.
    void FindAndFindNextGoRoundAfterTheMessage() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        std::string answer;
        // The two matches differ in case and have 80 lines between them, and 80 more lines stand
        // before the first, so each has to be scrolled into view.
        for (int i = 0; i < 80; ++i) answer += "line " + std::to_string(i) + "\r\n";
        answer += "Registrar: Example\r\n";
        for (int i = 0; i < 80; ++i) answer += "more " + std::to_string(i) + "\r\n";
        answer += "registrar again\r\nlast\r\n";
        ShowWhoIsAnswer(s, answer);
        CTextPaneView* pane = s.Window().Pane(CTarnwickDlg::kWhoIs);
        QVERIFY(!s.Window().Action(CMainMenu::kFindNext)->isEnabled());
        // Triggering Find blocks in the modal dialog's own event loop. The timer has to be set
        // before that; it fires inside the loop, fills in the text and accepts the dialog, which
        // lets trigger() return.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<CFindDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            FindControl<QComboBox>(dialog, "Find what")->setEditText("registrar");
            dialog->accept();
        });
        s.Window().Action(CMainMenu::kFind)->trigger();
        // The lower-case search text finds the capitalised word, so case is ignored unless the
        // dialog asks for it.
        QCOMPARE(pane->textCursor().selectedText(), QString("Registrar"));
        const int matchLine = pane->textCursor().block().blockNumber();
        // The vertical scroll bar of a plain text edit counts lines, so this value puts the match
        // on the third visible line with two lines of context above it.
        QCOMPARE(pane->verticalScrollBar()->value(), matchLine - 2);
        QVERIFY(s.Window().Action(CMainMenu::kFindNext)->isEnabled());
        QTest::keyClick(pane, Qt::Key_F3);
        QCOMPARE(pane->textCursor().selectedText(), QString("registrar"));
        QVERIFY(s.box.texts.empty());
        // No match is left below the second one. The search reports this instead of jumping
        // silently back to the top.
        QTest::keyClick(pane, Qt::Key_F3);
        QCOMPARE(s.box.texts.back(), std::string("Tarnwick has finished searching the document!"));
        QCOMPARE(s.box.icons.back(), EMessageIcon::Information);
        QCOMPARE(pane->textCursor().selectedText(), QString("registrar"));  // stays
        QTest::keyClick(pane, Qt::Key_F3);  // again from the top
        QCOMPARE(pane->textCursor().selectedText(), QString("Registrar"));
        s.Close();
        // The settings file is read after Close, when the session has written it. Each text in the
        // recent list is followed by a semicolon.
        const std::string settings = home.ReadSettings();
        QVERIFY2(settings.find("[Find]") != std::string::npos &&
                     settings.find("registrar;") != std::string::npos,
                 settings.c_str());
    }

    void OutputFontIsStoredAndAppliedAtTheNextStart() {
        CTestHome home;
        {
            // The first session sits in a block of its own so that it is gone before the second
            // one opens the same home.
            CTestSession s(home);
            s.Start();
            s.Dlg().SelectFunction(CTarnwickDlg::kTime);
            // The chooser changes font and colour in place, which is how both dialogs hand back
            // their choice, and true stands for OK.
            SetFontChooser([](QWidget*, QFont& font, QColor& color) {
                font = QFont("DejaVu Sans Mono");
                font.setPixelSize(15);
                font.setBold(true);
                color = QColor(0x12, 0x34, 0x56);
                return true;
            });
            QTest::keyClick(s.Window().Pane(CTarnwickDlg::kTime), Qt::Key_F10);
            // The choice shows in the pane at once, without a restart.
            QCOMPARE(s.Window().Pane(CTarnwickDlg::kTime)->font().pixelSize(), 15);
            s.Close();
        }
        const std::string settings = home.ReadSettings();
        // The 15 pixels are stored as height -15 and bold as weight 700. The 1 before the face
        // marks a fixed pitch, as OutputFontOf sets it, and the blanks in the face are written as
        // underscores.
        QVERIFY2(settings.find("-15,0,0,0,700,0,0,0,0,0,0,0,1,DejaVu_Sans_Mono") != std::string::npos,
                 settings.c_str());
        // Nothing but the settings file connects this session with the first, so the checks below
        // show that loading reverses the stored form.
        CTestSession again(home);
        again.Start();
        CTextPaneView* pane = again.Window().Pane(CTarnwickDlg::kTime);
        QCOMPARE(pane->font().family(), QString("DejaVu Sans Mono"));
        QVERIFY(pane->font().bold());
        QCOMPARE(pane->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56));
    }

    // The font dialog opens on the stored font as it is: OK without a change stores the same
    // face, weight, slant and size again.
    void TheFontDialogOpensOnTheStoredStyle() {
        // One stored font: weight 400 is normal and 700 bold, and the negative height is the size
        // in pixels.
        struct CCase {
            const char* face;
            int weight, italic, height;
        };
        const CCase cases[] = {{"DejaVu Sans Mono", 400, 0, -15},
                               {"DejaVu Sans Mono", 700, 0, -13},
                               {"DejaVu Sans Mono", 400, 1, -20},
                               {"DejaVu Serif", 700, 1, -16},
                               {"DejaVu Sans", 400, 0, -12}};
        for (const CCase& c : cases) {
            COutputFont stored;
            stored.font = CLogicalFont();
            stored.font->faceName = c.face;
            stored.font->weight = c.weight;
            stored.font->italic = c.italic;
            stored.font->height = c.height;
            CTextPaneView pane("pane");
            ApplyOutputFont(pane, stored);
            // The dialog is built but not shown; currentFont() is what OK would return if nothing
            // were touched. Each case passes through ApplyOutputFont, FontDialogSeed, the dialog
            // and OutputFontOf, and a loss in any of them shows in the fields compared below.
            const QFontDialog dialog(FontDialogSeed(pane.font()));
            const COutputFont again = OutputFontOf(dialog.currentFont(), Qt::black);
            // Names the case in the failure message, because all cases share the same lines of
            // checks.
            const QString which =
                QString("%1 %2 %3 %4").arg(c.face).arg(c.weight).arg(c.italic).arg(c.height);
            QVERIFY2(again.font->faceName == c.face, qPrintable(which));
            QVERIFY2(again.font->weight == c.weight, qPrintable(which));
            QVERIFY2(again.font->italic == c.italic, qPrintable(which));
            QVERIFY2(again.font->height == c.height, qPrintable(which));
        }
    }

    // On a dark theme the pane's text is the theme's light text unless the user chose a colour.
    void AStoredColourOfZeroIsTheThemesTextColour() {
        // The palette belongs to the whole application, so it is put back at the end for the tests
        // that follow.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        CTextPaneView pane("pane");
        // A default COutputFont has no font and the colour zero, so the first call sets nothing
        // but the text colour, taken from the dark palette.
        COutputFont stored;
        ApplyOutputFont(pane, stored);
        QCOMPARE(pane.palette().color(QPalette::Text), QColor(230, 230, 230));
        stored.color = COutputFont::Color(0, 0, 128);
        ApplyOutputFont(pane, stored);
        QCOMPARE(pane.palette().color(QPalette::Text), QColor(0, 0, 128));
        QApplication::setPalette(before);
    }

    void ClearRecentListOnWhoIsEmptiesBothLists() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        // The lists are filled through the page model, not the combo boxes. The cast to a
        // reference throws if the page has another type.
        auto& whois = dynamic_cast<CWhoIsPage&>(*s.Dlg().Page(CTarnwickDlg::kWhoIs));
        whois.RecentHosts().AddUntrimmed("whois.example");
        whois.RecentQueries().AddUntrimmed("example.org");
        s.Dlg().SelectFunction(CTarnwickDlg::kWhoIs);
        s.Window().Action(CMainMenu::kClearRecentList)->trigger();
        CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kWhoIs);
        // The command clears the model; the empty combo boxes show that the window was refreshed
        // from it afterwards.
        QCOMPARE(FindControl<QComboBox>(page, "Host or Address")->count(), 0);
        QCOMPARE(FindControl<QComboBox>(page, "Query")->count(), 0);
    }

    void UseInFromAPingAddressCellFillsWhoIs() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        CListView* list = s.Window().List(CTarnwickDlg::kPing);
        list->InsertRow(0, "1");
        list->SetCell(0, kEchoAddress, "192.0.2.9");
        list->SetCell(0, kEchoHostName, "nine.example");
        s.Dlg().BeginFunction();
        s.Dlg().EndFunction();
        QStringList disabled;
        // Runs in place of menu.exec(): it notes the greyed entries of the open menu and then
        // picks WhoIs from the first submenu.
        SetMenuRunner([&](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions())
                if (!action->isEnabled()) disabled << action->text();
            return Item(menu, "&Use in ...", "&WhoIs");
        });
        QApplication::clipboard()->setText("kept");
        // Column 1 holds the address. visualRect gives viewport coordinates, the same that a real
        // right click passes with this signal, so the handler finds the cell by its position.
        const QRect cell = list->visualRect(list->model()->index(0, 1));
        emit list->customContextMenuRequested(cell.center());
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));  // "Use in" leaves it alone
        // A list cell can be copied or used elsewhere, but not edited, so exactly these three
        // entries are greyed.
        QCOMPARE(disabled, QStringList({"Cu&t", "&Paste", "Select A&ll"}));
        QCOMPARE(s.Dlg().SelectedFunction(), static_cast<int>(CTarnwickDlg::kWhoIs));
        CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kWhoIs);
        QCOMPARE(FindControl<QComboBox>(page, "Host or Address")->currentText(), QString("192.0.2.9"));
        // OnStore takes the field over into the page, so the parameter string shows that the
        // address would really be used by a run and does not just stand in the box.
        s.Dlg().Page(CTarnwickDlg::kWhoIs)->OnStore();
        QVERIFY(s.Dlg().Page(CTarnwickDlg::kWhoIs)->GetParameterString().find("192.0.2.9") !=
                std::string::npos);

        // The first column shows no menu.
        bool shown = false;
        // This runner would note an opened menu. The handler gets no set of enabled commands for
        // column 0 and returns before it reaches ShowMenu.
        SetMenuRunner([&](QMenu&, const QPoint&) {
            shown = true;
            return nullptr;
        });
        emit list->customContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(!shown);
    }

    void APaneSelectionHostNameEnablesCopyButNotUseIn() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        ShowWhoIsAnswer(s, "name host_name and good.example\r\n");
        CTextPaneView* pane = s.Window().Pane(CTarnwickDlg::kWhoIs);
        // Positions in the answer "name host_name and good.example": host_name covers 5 to 13,
        // good.example 19 to 30, and the end position is one past the last character. The
        // underscore makes the first unfit as a host name.
        const struct {
            int from, to;
            bool useIn;
        } selections[] = {{5, 14, false}, {19, 31, true}};
        for (const auto& selection : selections) {
            QTextCursor cursor = pane->textCursor();
            cursor.setPosition(selection.from);
            cursor.setPosition(selection.to, QTextCursor::KeepAnchor);
            pane->setTextCursor(cursor);
            // The flag starts as the opposite of what is expected, so the test also fails when the
            // menu runner is not called at all.
            bool useIn = !selection.useIn, copy = false;
            SetMenuRunner([&](QMenu& menu, const QPoint&) {
                useIn = Item(menu, "", "&Use in ...")->isEnabled();
                copy = Item(menu, "", "&Copy")->isEnabled();
                // The first pass closes the menu without a choice; the second takes NSLookUp from
                // the query submenu, which must fill Query and not the name server.
                return selection.useIn ? Item(menu, "Use as &Query in ...", "&NSLookUp") : nullptr;
            });
            emit pane->customContextMenuRequested(QPoint(5, 5));
            QCOMPARE(useIn, selection.useIn);
            QVERIFY(copy);
        }
        QCOMPARE(s.Dlg().SelectedFunction(), static_cast<int>(CTarnwickDlg::kNSLookUp));
        CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kNSLookUp);
        QCOMPARE(FindControl<QComboBox>(page, "Query")->currentText(), QString("good.example"));
    }

    void TheTrayPastesTheClipboardAsItIs() {
        CTestHome home;
        CTestSession s(home);
        s.Start();
        // A range with blanks and a hyphen is not a host name, yet it has to reach the field
        // unchanged, since PasteIn does not look at the enabled state of a menu.
        QApplication::clipboard()->setText("198.51.100.0 - 198.51.100.9");
        s.Window().OutputCommands().PasteIn(32831);
        QCOMPARE(s.Dlg().SelectedFunction(), static_cast<int>(CTarnwickDlg::kNetScanner));
        CPageWidget* page = s.Window().PageWidget(CTarnwickDlg::kNetScanner);
        QCOMPARE(FindControl<QComboBox>(page, "Address Range")->currentText(),
                 QString("198.51.100.0 - 198.51.100.9"));
    }
};

// Creates the QApplication that the clipboard, palette and widgets need, and runs the private
// slots as tests. The moc file is included below because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(OutputCommandsTest)
#include "output_commands_test.moc"
