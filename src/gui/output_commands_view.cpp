/*
 * Connects the output commands of the window to its widgets: saving, printing, copying, searching,
 * the output font and the right-button menus. Decisions about text and state are left to
 * COutputCommands, CContextMenu and the report classes, while this code reads the widgets, asks
 * the user and applies the result. Printer, font and menu choices go through replaceable functions
 * held for the whole process; while one is empty, the real Qt dialog or menu is used. The
 * right-button menus of panes, lists and input fields all pass through ShowMenu, which first
 * offers the chosen command to the "Use in" targets and then to the control itself.
 */
#include "gui/output_commands_view.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTextBlock>

#include "foundation/message_box.h"
#include "gui/file_chooser.h"
#include "gui/find_dialog.h"
#include "shell/main_menu.h"
#include "shell/report_file.h"
#include "shell/report_layout.h"

namespace {

// The function-local static is created at first use, so the setters can be called at any time. The
// same holds for the two accessors below.
PrinterChooser& Printers() {
    static PrinterChooser chooser;
    return chooser;
}
FontChooser& Fonts() {
    static FontChooser chooser;
    return chooser;
}
MenuRunner& Menus() {
    static MenuRunner runner;
    return runner;
}

// False means the user cancelled. Selection and page range are switched off in the dialog because
// PrintReport prints every page of the text it gets.
bool ChoosePrinter(QWidget* parent, QPrinter& printer) {
    if (Printers()) return Printers()(parent, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

// Font and colour go in as the present choice and come out as the new one. Cancelling the font
// dialog gives up the whole choice; cancelling the colour dialog afterwards keeps the old colour
// but still accepts the font.
bool ChooseFont(QWidget* parent, QFont& font, QColor& color) {
    if (Fonts()) return Fonts()(parent, font, color);
    bool ok = false;
    font = QFontDialog::getFont(&ok, font, parent, "Font");
    if (!ok) return false;
    const QColor chosen = QColorDialog::getColor(color, parent, "Font Color");
    if (chosen.isValid()) color = chosen;
    return true;
}

bool ClipboardHasText() {
    return !QApplication::clipboard()->text().isEmpty();
}

}  // namespace

// The chooser stays in force until it is replaced; setting an empty one brings the real dialog
// back. The other two setters work the same way.
void SetPrinterChooser(PrinterChooser chooser) {
    Printers() = std::move(chooser);
}
void SetFontChooser(FontChooser chooser) {
    Fonts() = std::move(chooser);
}
void SetMenuRunner(MenuRunner runner) {
    Menus() = std::move(runner);
}

// Used for whole reports and for single list cells. Empty text leaves the clipboard as it was and
// tells the user so.
void CopyToClipboard(const std::string& text) {
    if (text.empty()) {
        ShowMessageBox(COutputCommands::kNoOutputToCopy, EMessageIcon::None);
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(ToQt(text));
    // setText reports no failure, so the text is read back and a difference is taken as a
    // clipboard that could not be set.
    if (clipboard->text() != ToQt(text)) ShowMessageBox("Unable to open the clipboard", EMessageIcon::None);
}

void ChooseAndPrintReport(QWidget* parent, const std::string& text, const QString& documentName,
                          const QString& marginText) {
    // HighResolution makes the units of the printer much finer than those of the screen, so sizes
    // in PrintReport have to be measured for the printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (!ChoosePrinter(parent, printer)) return;
    PrintReport(printer, text, marginText);
}

// Returns true only when the whole job was painted and closed. Text without lines is turned away
// before begin(), because beginning already starts a job or creates the output file.
bool PrintReport(QPrinter& printer, const std::string& text, const QString& marginText) {
    if (CReportLayout::Lines(text).empty()) return false;  // no page: the job is abandoned
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The tab stops of the reports line up only in a font of fixed pitch.
    painter.setFont(QFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), 10));
    // Passing the printer gives sizes in its own units; without it they would be screen pixels and
    // the lines would be far too close together.
    const QFontMetrics metrics(painter.font(), &printer);
    const int width = printer.width();
    // The margin is as wide as the given text would print, and it is taken off on both sides. With
    // a width of 4800, a margin of 100 and characters 60 wide, (4800 - 200) / 60 gives 76 columns.
    // The lower limit of 1 keeps the column count positive on a very narrow page.
    const int margin = metrics.boundingRect(marginText).width();
    const CPrintMetrics layout{printer.height(), metrics.height(), margin,
                               std::max(1, (width - 2 * margin) / metrics.horizontalAdvance('W'))};
    const QString header = ToQt(CReportLayout::Header());
    const std::vector<CPrintedPage> pages = CReportLayout::Paginate(text, layout);
    for (const CPrintedPage& page : pages) {
        // The printer already stands on its first page after begin(), so a new page is requested
        // only from page 2 on; asking on page 1 would print a blank sheet first.
        if (page.number > 1 && !printer.newPage()) {
            printer.abort();
            return false;
        }
        const int lineHeight = layout.lineHeight;
        painter.drawText(QRect(0, 0, width, lineHeight), Qt::AlignHCenter | Qt::AlignTop, header);
        painter.drawText(QRect(0, page.footerTop, width, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         ToQt(page.footer));
        for (const CPrintedLine& line : page.lines) {
            // An empty line needs no drawing. Its room is kept all the same, because the position
            // of each line was fixed when the pages were laid out.
            if (line.text.empty()) continue;
            // This form of drawText takes the baseline, not the top edge, so the ascent is added.
            // The header and footer above are given as rectangles and need no such shift.
            painter.drawText(layout.margin, line.top + metrics.ascent(), ToQt(line.text));
        }
    }
    return painter.end();
}

// Without a stored font the pane keeps the one it has; the text colour is set in either case.
void ApplyOutputFont(QPlainTextEdit& pane, const COutputFont& font) {
    if (font.font) {
        const CLogicalFont::CShown f = font.font->Shown();
        QFont qfont(ToQt(f.face));
        // Size and weight are passed on only when positive; otherwise the defaults of QFont stay.
        if (f.pixelSize > 0) qfont.setPixelSize(f.pixelSize);
        if (f.weight > 0) qfont.setWeight(static_cast<QFont::Weight>(f.weight));
        qfont.setItalic(f.italic);
        qfont.setUnderline(f.underline);
        qfont.setStrikeOut(f.strikeOut);
        qfont.setFixedPitch(f.fixedPitch);
        pane.setFont(qfont);
    }
    QPalette palette = pane.palette();
    // The theme's colour is read from the application's palette and not from the pane's, since the
    // pane may still carry a colour set by an earlier call.
    palette.setColor(QPalette::Text, font.ThemeColor()
                                         ? QApplication::palette(&pane).color(QPalette::Text)
                                         : QColor(font.Red(), font.Green(), font.Blue()));
    pane.setPalette(palette);
}

// The reverse of ApplyOutputFont: turns a Qt font and colour into the form kept in the settings.
COutputFont OutputFontOf(const QFont& font, const QColor& color) {
    COutputFont stored;
    CLogicalFont f;
    const QFontInfo info(font);
    // Sizes are stored as negative pixels, so 15 pixels become -15. A font set in points reports a
    // pixelSize() of -1, and then the resolved size from QFontInfo is used.
    f.height = -(font.pixelSize() > 0 ? font.pixelSize() : info.pixelSize());
    f.weight = font.weight();
    f.italic = font.italic() ? 1 : 0;
    f.underline = font.underline() ? 1 : 0;
    f.strikeOut = font.strikeOut() ? 1 : 0;
    // The pitch comes from the font actually found, since the requested font may not carry the
    // hint: 1 for fixed, 2 for variable.
    f.pitchAndFamily = info.fixedPitch() ? 1 : 2;
    f.faceName = FromQt(font.family()).substr(0, COutputFont::kMaxFaceName);
    stored.font = f;
    stored.color = COutputFont::Color(color.red(), color.green(), color.blue());
    return stored;
}

// QFontDialog selects by family, style name and point size, whereas the pane's font was set by
// weight, slant and pixels. QFontInfo supplies the former for the font really in use. The size
// stays fractional: at 96 dots per inch 15 pixels are 11.25 points, and a rounded value would come
// back as another size.
QFont FontDialogSeed(const QFont& shown) {
    const QFontInfo info(shown);
    QFont seed(info.family());
    seed.setStyleName(info.styleName());
    seed.setPointSizeF(info.pointSizeF());
    seed.setUnderline(shown.underline());
    seed.setStrikeOut(shown.strikeOut());
    return seed;
}

// The window's widget is the Qt parent and deletes this object. The panes, lists and pages must
// exist already, because their pointers are fetched and connected here.
COutputCommandsView::COutputCommandsView(IOutputWindow& window, CTarnwickDlg& dlg)
    : QObject(window.Widget()), m_window(window), m_dlg(dlg), m_commands(dlg) {
    // Each index from kFinger to kTime must have a pane, as the pointer is used without a check.
    for (int index = CTarnwickDlg::kFinger; index <= CTarnwickDlg::kTime; ++index) {
        CTextPaneView* pane = window.Pane(index);
        ApplyOutputFont(*pane, COutputFont::Load(dlg.Settings(), index));
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& at) {
            // The selection is read when the menu opens. selectedText() separates lines with
            // U+2029, so Copy goes through the pane itself, which puts ordinary line ends on the
            // clipboard.
            const std::string selection = FromQt(pane->textCursor().selectedText());
            ShowMenu(pane, CContextMenu::ForTextPane(selection), selection, pane->mapToGlobal(at),
                     [pane](int command) {
                         if (command == CContextMenu::kCopy) pane->copy();
                         if (command == CContextMenu::kSelectAll) pane->selectAll();
                     });
        });
    }
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        if (!CContextMenu::HasListMenu(index)) continue;
        CListView* list = window.List(index);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            const QModelIndex cell = list->indexAt(at);
            // A click below the rows gives an invalid index and is passed on as -1, -1.
            // ForListCell decides from cell and row count whether there is a menu; without a
            // value, as for the first column, none opens.
            const auto enabled = CContextMenu::ForListCell(cell.isValid() ? cell.row() : -1,
                                                           cell.isValid() ? cell.column() : -1,
                                                           list->RowCount());
            if (!enabled) return;
            const std::string text = FromQt(cell.data().toString());
            // The cell's text is captured by value, so Copy gives what was clicked even if a
            // running function changes or moves the row while the menu is open.
            ShowMenu(list, *enabled, text, list->viewport()->mapToGlobal(at), [text](int command) {
                if (command == CContextMenu::kCopy) CopyToClipboard(text);
            });
        });
    }
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        CPageWidget* page = window.PageWidget(index);
        for (QComboBox* combo : page->findChildren<QComboBox*>()) {
            // Combo boxes that cannot be edited have no line edit and are passed over.
            if (combo->lineEdit()) BindField(combo->lineEdit());
        }
        // The query of Finger is a plain line edit and not a combo box. findChildren also returns
        // the line edits inside combo boxes, so the accessible name picks out the right one.
        if (index == CTarnwickDlg::kFinger) {
            for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                if (edit->accessibleName() == "Query") BindField(edit);
            }
        }
    }
}

// Replaces Qt's own menu of the field. The clipboard is checked at each opening, so Paste is
// greyed according to what it holds at that moment.
void COutputCommandsView::BindField(QLineEdit* edit) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        const std::string selection = FromQt(edit->selectedText());
        ShowMenu(edit, CContextMenu::ForInputField(selection, ClipboardHasText()), selection,
                 edit->mapToGlobal(at), [edit](int command) {
                     if (command == CContextMenu::kCut) edit->cut();
                     if (command == CContextMenu::kCopy) edit->copy();
                     if (command == CContextMenu::kPaste) edit->paste();
                     if (command == CContextMenu::kSelectAll) edit->selectAll();
                 });
    });
}

// Builds the menu, waits for a choice and carries it out. The text is what "Use in" hands to the
// other page; run carries out the commands that belong to the control.
void COutputCommandsView::ShowMenu(QWidget* control, const CContextMenu::CEnabled& enabled,
                                   const std::string& text, const QPoint& screen,
                                   const std::function<void(int)>& run) {
    // With this focus reason a line edit keeps its selection, which Cut and Copy need afterwards.
    control->setFocus(Qt::PopupFocusReason);
    QMenu menu(control);
    QMenu* useIn = menu.addMenu(ToQt(CContextMenu::kUseInMenu));
    QMenu* useAsQuery = menu.addMenu(ToQt(CContextMenu::kUseAsQueryMenu));
    useIn->setEnabled(enabled.useIn);
    useAsQuery->setEnabled(enabled.useIn);
    // Each target goes under one of the two submenus and carries its command number as data, by
    // which the choice is recognised below.
    for (const CContextMenu::CTarget& target : CContextMenu::Targets()) {
        QAction* action = (target.asQuery ? useAsQuery : useIn)->addAction(ToQt(target.text));
        action->setEnabled(enabled.useIn);
        action->setData(target.useIn);
    }
    menu.addSeparator();
    const std::pair<const char*, std::pair<int, bool>> items[] = {
        {"Cu&t", {CContextMenu::kCut, enabled.cut}},
        {"&Copy", {CContextMenu::kCopy, enabled.copy}},
        {"&Paste", {CContextMenu::kPaste, enabled.paste}},
    };
    // Inside this loop, text names the label of the entry and hides the parameter; the call of
    // UseIn further down uses the parameter again.
    for (const auto& [text, item] : items) {
        QAction* action = menu.addAction(text);
        action->setData(item.first);
        action->setEnabled(item.second);
    }
    menu.addSeparator();
    QAction* selectAll = menu.addAction("Select A&ll");
    selectAll->setData(static_cast<int>(CContextMenu::kSelectAll));
    selectAll->setEnabled(enabled.selectAll);

    const QPoint position = screen - QPoint(30, 10);
    QAction* chosen = Menus() ? Menus()(menu, position) : menu.exec(position);
    // A closed menu gives null. The enabled state is checked as well, because a replaced menu
    // runner can return a greyed entry.
    if (chosen == nullptr || !chosen->isEnabled()) return;
    const int command = chosen->data().toInt();
    // UseIn returns true when the command was one of its targets; otherwise the command is for the
    // control. This order keeps "Use in" from touching the clipboard.
    if (!m_commands.UseIn(command, text)) run(command);
    m_window.UpdateCommands();
}

// Takes the clipboard text as it is, without the checks that grey the entries of a menu.
void COutputCommandsView::PasteIn(int command) {
    m_commands.UseIn(command, FromQt(QApplication::clipboard()->text()));
    m_window.UpdateCommands();
}

// Both checks come before the file dialog, so nobody is asked for a name when there is nothing to
// save.
void COutputCommandsView::Save() {
    if (!m_commands.HasOutput()) return;
    if (m_commands.GetCurrentReportText().empty()) {
        ShowMessageBox(COutputCommands::kNoOutputToSave, EMessageIcon::None);
        return;
    }
    // The page takes over its input fields first, since the report text is fetched again below
    // after the dialog.
    if (CFunctionPage* page = m_dlg.Page(m_dlg.SelectedFunction())) page->OnStore();
    // Null for a function without a list; CSV is then neither offered in the filter nor written,
    // whatever extension is typed.
    CListView* list = m_window.List(m_dlg.SelectedFunction());
    const QString path = ChooseFile(m_window.Widget(), {.title = ToQt(CReportFile::kTitle),
                                                .filter = CReportFile::Filter(list != nullptr),
                                                .mustExist = false,
                                                .defaultName = ToQt(CReportFile::kDefaultName),
                                                .defaultSuffix = ToQt(CReportFile::kDefaultExtension),
                                                .confirmOverwrite = true,
                                                .kind = CFileFolders::kReports});
    if (path.isEmpty()) return;
    const std::string file = FromQt(path);
    // The extension of the chosen path decides the format, not the filter picked in the dialog. A
    // list saved under a name like ping.txt is written as the text report.
    const std::string text = list && CReportFile::IsCsvPath(file)
                                 ? CReportFile::ListCsv(*list, list->Headings())
                                 : m_commands.GetCurrentReportText();
    std::string failure;
    if (!CReportFile::Save(file, text, failure)) ShowMessageBox(failure, EMessageIcon::None);
}

void COutputCommandsView::Print() {
    if (!m_commands.HasOutput()) return;
    const std::string text = m_commands.GetCurrentReportText();
    if (text.empty()) {
        ShowMessageBox(COutputCommands::kNoOutputToPrint, EMessageIcon::None);
        return;
    }
    ChooseAndPrintReport(m_window.Widget(), text, CReportLayout::kDocumentName);
}

// Has no check of its own: an empty report reaches CopyToClipboard, which shows the message.
void COutputCommandsView::CopyResults() {
    CopyToClipboard(m_commands.GetCurrentReportText());
}

void COutputCommandsView::Find() {
    if (!m_commands.CanFind()) return;
    CFindDialog dialog(m_commands.FindValues(), m_window.Widget());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        m_commands.AcceptFind(FromQt(dialog.FindText()), dialog.MatchCase(), dialog.MatchWholeWord());
    } else {
        // Cancel starts no search, but the find values are still written to the settings.
        m_commands.FindValues().Save(m_dlg.Settings());
    }
    // Comes before the search so that Find Next is already enabled when the "finished searching"
    // message appears.
    m_window.UpdateCommands();
    if (accepted && HasFindText()) FindNext();
}

// Searches on from the present selection, so a match selected by one call is the starting point of
// the next.
void COutputCommandsView::FindNext() {
    CTextPaneView* pane = m_window.Pane(m_dlg.SelectedFunction());
    if (pane == nullptr) return;
    const QString text = pane->toPlainText();
    QTextCursor cursor = pane->textCursor();
    const QString what = ToQt(m_commands.FindValues().findText);
    // The plain text, the cursor and the UTF-16 strings all count in the same units, so the
    // position found can go straight back into the cursor. On a miss the selection stays, and the
    // search after that begins at the top again.
    const auto result = m_commands.FindNext(text.toStdU16String(),
                                            static_cast<std::size_t>(cursor.selectionStart()),
                                            static_cast<std::size_t>(cursor.selectionEnd()),
                                            what.toStdU16String());
    if (result.result == COutputCommands::kNotFound) {
        ShowMessageBox(CFindSearch::kFinished, EMessageIcon::Information);
        return;
    }
    if (result.result != COutputCommands::kFound) return;
    cursor.setPosition(static_cast<int>(result.position));
    // The first position sets the anchor and this one moves the cursor with the anchor kept, which
    // selects the match.
    cursor.setPosition(static_cast<int>(result.position + result.length), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    const int matchLine = cursor.block().blockNumber();
    const int firstVisible = pane->verticalScrollBar()->value();
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(bar->value() + COutputCommands::ScrollLines(matchLine, firstVisible));
}

void COutputCommandsView::OutputFont() {
    const int index = m_dlg.SelectedFunction();
    CTextPaneView* pane = m_window.Pane(index);
    if (pane == nullptr || !CMainMenu::IsTextPaneFunction(index)) return;
    const COutputFont stored = COutputFont::Load(m_dlg.Settings(), index);
    QFont font = FontDialogSeed(pane->font());
    // The dialog opens on the stored colour, or on the one the pane shows when the theme's colour
    // is in force.
    QColor color = stored.ThemeColor() ? pane->palette().color(QPalette::Text)
                                       : QColor(stored.Red(), stored.Green(), stored.Blue());
    if (!ChooseFont(m_window.Widget(), font, color)) return;
    const COutputFont chosen = OutputFontOf(font, color);
    ApplyOutputFont(*pane, chosen);
    // Stored under the function's index, so each text pane has a font of its own, which the
    // constructor loads at the next start.
    chosen.Save(m_dlg.Settings(), index);
}

void COutputCommandsView::ClearRecentList() {
    m_commands.ClearRecentList();
    // The lists are cleared in the page; this refresh empties the combo boxes that show them.
    m_window.UpdateCommands();
}
