// CDBScannerPageWidget: the DBScanner page: "Scan Protocols" or "Scan Services" with the range
// of ports, bound to CDBScannerPage.
#pragma once

#include <QRadioButton>

#include "dbscan/db_scanner_page.h"
#include "gui/page_widget.h"

class CDBScannerPageWidget : public CPageWidget {
public:
    CDBScannerPageWidget(CDBScannerPage& page, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override;

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The fields and widgets below are its children.
    CDBScannerPage& m_page;
    QRadioButton* m_protocols;
    QRadioButton* m_services;
    CNumberField* m_start;
    CNumberField* m_end;
    QLabel* m_startLabel;
    QLabel* m_endLabel;
};
