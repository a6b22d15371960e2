// CNetScannerPageWidget: the NetScanner page: the address combo and the port combo with their
// browse buttons (the range dialogs), the three scan types, and behind the options toggle the
// hosts file and name server options, and in both views the number of probes at once; shown and enabled as CNetScannerPage's control states say.
// It also gives the NetScanner list the column widths the page keeps per scan type.
#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "gui/page_widget.h"
#include "gui/qt_outputs.h"
#include "netscan/net_scanner_page.h"

class CNetScannerPageWidget : public CPageWidget {
public:
    CNetScannerPageWidget(CNetScannerPage& page, CListView& list, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override { return m_address; }

private:
    void OnScanType(int type);

    // Not owned: the page model of the function's group and the main window's list of the function;
    // the main window deletes this widget (UnbindPages) before the groups go. The widgets below are
    // its children.
    CNetScannerPage& m_page;
    CListView& m_list;
    QToolButton* m_options;
    QLabel* m_addressLabel;
    QComboBox* m_address;
    QToolButton* m_addressBrowse;
    QWidget* m_typeGroup;
    std::array<QRadioButton*, 3> m_types{};
    QComboBox* m_port;
    QToolButton* m_portBrowse;
    QCheckBox* m_generateHostsFile;
    QLineEdit* m_hostsFile;
    QToolButton* m_hostsBrowse;
    QCheckBox* m_useNameServer;
    QComboBox* m_nameServer;
    QLabel* m_probesLabel;
    CNumberField* m_probes;
    int m_columnsShown = -2;
};
