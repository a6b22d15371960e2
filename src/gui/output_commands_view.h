// COutputCommandsView: the window's output commands on Qt: Save (the file seam), Print (Qt's
// print support; a printer chooser seam, Qt's print dialog by default, which always offers a
// PDF file), Copy results to Clipboard, Find with its dialog and Find Next, Output Font (a font
// chooser seam), Clear Recent List, and the right-button menus of the panes, result lists and
// page fields with "Use in ..." (the text goes to the target's page model; the clipboard is left
// as it was). The rules are COutputCommands', CReportLayout's and CContextMenu's; this class
// only binds them to the widgets.
#pragma once

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPrinter>
#include <functional>

#include "gui/output_window.h"
#include "gui/page_widget.h"
#include "gui/qt_outputs.h"
#include "shell/context_menu.h"
#include "shell/output_commands.h"
#include "shell/output_font.h"

// Seams for what an offscreen test cannot drive: the print dialog (true: print on the printer as
// set up), the font dialog (true: take font and colour), and a shown right-button menu (the
// action chosen, nullptr for none).
using PrinterChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
using FontChooser = std::function<bool(QWidget* parent, QFont& font, QColor& color)>;
using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& screenPosition)>;
void SetPrinterChooser(PrinterChooser chooser);
void SetFontChooser(FontChooser chooser);
void SetMenuRunner(MenuRunner runner);

// Prints a report as CReportLayout lays it out, the left margin the width of marginText; false
// (and no job) for an empty report or a printer that cannot be started.
bool PrintReport(QPrinter& printer, const std::string& text, const QString& marginText = "WWW");
// Print of the window and of the Winsock Information dialog: the print dialog (the chooser seam)
// for a job named documentName, then PrintReport on the printer chosen.
void ChooseAndPrintReport(QWidget* parent, const std::string& text, const QString& documentName,
                          const QString& marginText = "WWW");
// Copy of the window and of the Winsock Information dialog: the text onto the clipboard; an
// empty text copies nothing and says so.
void CopyToClipboard(const std::string& text);
// The pane's font and colour as stored, and back.
void ApplyOutputFont(QPlainTextEdit& pane, const COutputFont& font);
COutputFont OutputFontOf(const QFont& font, const QColor& color);
// The font the font dialog opens on for a pane showing `shown`: the face the pane really shows,
// named with its style and sized in points, so that the dialog selects that very style. Opened
// on the pane's font itself the dialog picks a style by its own order (DejaVu Sans Mono came
// back "Oblique"), and OK then stored a font the user never asked for.
QFont FontDialogSeed(const QFont& shown);

class COutputCommandsView : public QObject {
    Q_OBJECT
public:
    // The panes, lists and page fields of the window get their right-button menus; the stored
    // fonts are applied to the five panes.
    COutputCommandsView(IOutputWindow& window, CTarnwickDlg& dlg);

    void Save();
    void Print();
    void CopyResults();
    void Find();
    void FindNext();
    void OutputFont();
    void ClearRecentList();
    bool HasFindText() const { return !m_commands.FindValues().findText.empty(); }
    COutputCommands& Commands() { return m_commands; }
    // "Paste in ..." of the tray menu: the clipboard as it is into the target's field.
    void PasteIn(int command);

private:
    void BindField(QLineEdit* edit);
    // text: what "Use in" takes (the selection, the list cell); run does the other commands.
    void ShowMenu(QWidget* control, const CContextMenu::CEnabled& enabled, const std::string& text,
                  const QPoint& screen, const std::function<void(int command)>& run);

    // Not owned: the main window (through its output interface), which makes this view in
    // BindPages and deletes it in UnbindPages, and its logic, which outlives it.
    IOutputWindow& m_window;
    CTarnwickDlg& m_dlg;
    COutputCommands m_commands;
};
