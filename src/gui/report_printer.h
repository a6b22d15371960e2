// Printing a report text, behind one seam: the window asks PrintReport, which shows Qt's print
// dialog and prints the text with a header line "Tarnwick Version ..." and "Page N" at the foot
// of each page, lines broken at the page width and tabs expanded; a test puts its own printer in
// place, since an offscreen print dialog cannot be accepted. A job that fails is dropped quietly.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

struct CPrintJob {
    QString documentName;
    QString text;          // lines end with CR LF or LF
    QString measure = "WWW";  // the line height and the left margin are this text's
};
using ReportPrinter = std::function<void(QWidget* parent, const CPrintJob& job)>;

void PrintReport(QWidget* parent, const CPrintJob& job);
// Replaces the printer (nullptr: Qt's print dialog again).
void SetReportPrinter(ReportPrinter printer);
