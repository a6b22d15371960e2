/*
 * Sends a report to a replaceable printer function or, when none is set, through Qt's print dialog
 * to a printer. That second path breaks the text into lines that fit the page, then draws them
 * page by page between a header and a page number. The replacement sits in one static object for
 * the whole program.
 */
#include "gui/report_printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "foundation/version.h"

namespace {

ReportPrinter& Printer() {
    static ReportPrinter printer;
    return printer;
}

// Tab stops stand at every eighth character: in "ab\tc" the tab becomes 8 - 2 % 8 = 6 blanks, and
// a tab at position 8 becomes a full 8.
QString ExpandTabs(const QString& line) {
    QString expanded;
    for (const QChar c : line) {
        if (c == '\t') {
            expanded += QString(8 - expanded.size() % 8, ' ');
        } else {
            expanded += c;
        }
    }
    return expanded;
}

// The lines of the text as they fit the width, each broken at the last blank that fits (or
// where the width ends).
QStringList PageLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString normalized = text;
    normalized.replace("\r\n", "\n");
    for (QString line : normalized.split('\n')) {
        line = ExpandTabs(line);
        while (metrics.horizontalAdvance(line) > width && line.size() > 1) {
            // The cut never falls below 1, so each turn shortens the line and the loop ends even
            // where a single character is wider than the page.
            int cut = line.size() - 1;
            while (cut > 1 && metrics.horizontalAdvance(line.left(cut)) > width) --cut;
            // The search begins at the cut itself, so a word that ends exactly there stays whole.
            // A blank at 0 is passed over, as cutting there would take nothing off.
            const int blank = line.lastIndexOf(' ', cut);
            if (blank > 0) cut = blank;
            lines << line.left(cut);
            line = line.mid(cut).trimmed();
        }
        lines << line;
    }
    return lines;
}

void PrintOnPrinter(QWidget* parent, const CPrintJob& job) {
    QPrinter printer;
    printer.setDocName(job.documentName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // Measured for the printer and not the screen, so that widths and heights are in the units the
    // painter draws in.
    const QFontMetrics metrics(painter.font(), &printer);
    const int lineHeight = metrics.boundingRect(job.measure).height();
    const int margin = metrics.horizontalAdvance(job.measure);
    const QRect page = painter.viewport();
    const int width = page.width() - 2 * margin;
    // Four line heights go to the header and the foot: a page 60 lines high takes 56, drawn at 3
    // to 58, with the page number at 59. The minimum of 1 keeps the page loop moving.
    const int linesPerPage = std::max(1, page.height() / lineHeight - 4);
    const QStringList lines = PageLines(job.text, metrics, width);
    const QString header = QString("Tarnwick Version ") + kTarnwickVersion;
    for (int first = 0, number = 1; first < lines.size(); first += linesPerPage, ++number) {
        if (number > 1 && !printer.newPage()) return;
        painter.drawText(margin, lineHeight, header);
        for (int i = 0; i < linesPerPage && first + i < lines.size(); ++i) {
            painter.drawText(margin, (i + 3) * lineHeight, lines[first + i]);
        }
        painter.drawText(margin, page.height() - lineHeight, QString("Page %1").arg(number));
    }
    painter.end();
}

}  // namespace

void PrintReport(QWidget* parent, const CPrintJob& job) {
    if (Printer()) {
        Printer()(parent, job);
    } else {
        PrintOnPrinter(parent, job);
    }
}

void SetReportPrinter(ReportPrinter printer) { Printer() = std::move(printer); }
