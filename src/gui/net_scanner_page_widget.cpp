#include "gui/net_scanner_page_widget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>

#include "gui/file_chooser.h"
#include "gui/range_dialogs.h"
#include "netscan/address_range_dlg.h"
#include "probes/probes_at_once.h"

namespace {

QToolButton* MakeBrowse(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(":/tarnwick/browse.svg"));
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

void ShowState(QWidget* widget, const CFunctionPage::CControlState& state) {
    widget->setVisible(state.shown);
    widget->setEnabled(state.enabled);
}

}  // namespace

CNetScannerPageWidget::CNetScannerPageWidget(CNetScannerPage& page, CListView& list,
                                             QWidget* parent)
    : CPageWidget(page, parent), m_page(page), m_list(list) {
    auto* grid = new QGridLayout(this);
    m_address = MakeHostCombo("Address Range", this);
    m_addressLabel = MakeLabel("Address Range:", m_address, this);
    m_addressBrowse = MakeBrowse("Choose the address range", this);
    auto* typeGroup = new QGroupBox("Type of Scan", this);
    m_typeGroup = typeGroup;
    auto* typeGrid = new QGridLayout(typeGroup);
    const char* texts[] = {"Sc&an Ports:", "&Resolve Addresses:", "&Ping Addresses"};
    for (int type = 0; type < 3; ++type) {
        m_types[type] = new QRadioButton(texts[type], typeGroup);
        typeGrid->addWidget(m_types[type], type, 0);
        connect(m_types[type], &QRadioButton::toggled, this, [this, type](bool on) {
            if (on) OnScanType(type);
        });
    }
    m_port = MakeHostCombo("Port Range", typeGroup);
    m_port->setMinimumContentsLength(12);
    m_portBrowse = MakeBrowse("Choose the port range", typeGroup);
    typeGrid->addWidget(m_port, 0, 1);
    typeGrid->addWidget(m_portBrowse, 0, 2);
    typeGrid->setColumnStretch(1, 1);

    // Alt+G is Go's: the check box takes the next free letter.
    m_generateHostsFile = new QCheckBox("Ge&nerate Hosts File:", this);
    m_hostsFile = new QLineEdit(this);
    m_hostsFile->setAccessibleName("Hosts File");
    m_hostsBrowse = MakeBrowse("Choose the hosts file", this);
    m_useNameServer = new QCheckBox("Use Name Server:", this);
    m_nameServer = MakeHostCombo("Name Server", this);
    m_probes = new CNumberField(kProbesAtOnce.least, kProbesAtOnce.most, this);
    m_probes->setAccessibleName("Probes At Once");
    // Alt+O is the Options menu's: the label takes the B.
    m_probesLabel = MakeLabel("Pro&bes At Once:", m_probes, this);
    m_options = MakeOptionsToggle(this);

    grid->addWidget(m_addressLabel, 0, 0);
    grid->addWidget(m_address, 0, 1);
    grid->addWidget(m_addressBrowse, 0, 2);
    grid->addWidget(typeGroup, 1, 0, 1, 3);
    grid->addWidget(m_generateHostsFile, 0, 0);
    grid->addWidget(m_hostsFile, 0, 1);
    grid->addWidget(m_hostsBrowse, 0, 2);
    grid->addWidget(m_useNameServer, 1, 0, Qt::AlignTop);
    grid->addWidget(m_nameServer, 1, 1, Qt::AlignTop);
    grid->addWidget(m_probesLabel, 2, 0);
    grid->addWidget(m_probes, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_options, 2, 3, Qt::AlignBottom | Qt::AlignRight);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    connect(m_address, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_page.EditControls().addressText = FromQt(text);
        m_page.OnAddressEdited();
    });
    connect(m_port, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.EditControls().portText = FromQt(text); });
    connect(m_hostsFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_page.EditControls().hostsFile = FromQt(text); });
    connect(m_nameServer, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.EditControls().nameServer = FromQt(text); });
    connect(m_probes, &QSpinBox::valueChanged, this,
            [this](int value) { m_page.EditControls().probesAtOnce = value; });
    connect(m_probes, &QAbstractSpinBox::editingFinished, this, [this] {
        m_page.EditControls().probesAtOnce = m_probes->value();
        m_page.OnProbesEdited();
    });
    auto optionChanged = [this](bool CNetScannerPage::CValues::*flag) {
        return [this, flag](bool on) {
            m_page.EditControls().*flag = on;
            m_page.OnOptionsChanged();
        };
    };
    connect(m_options, &QToolButton::toggled, this,
            optionChanged(&CNetScannerPage::CValues::optionsView));
    connect(m_generateHostsFile, &QCheckBox::toggled, this,
            optionChanged(&CNetScannerPage::CValues::generateHostsFile));
    connect(m_useNameServer, &QCheckBox::toggled, this,
            optionChanged(&CNetScannerPage::CValues::useNameServer));
    connect(m_addressBrowse, &QToolButton::clicked, this, [this] {
        m_page.OnStore();
        if (auto text = RunAddressRangeDialog(this, m_page.Fields().addressText)) {
            m_page.OnTextChosen(&CNetScannerValues::addressText, *text);
        }
    });
    connect(m_portBrowse, &QToolButton::clicked, this, [this] {
        m_page.OnStore();
        if (auto text = RunPortRangeDialog(this, m_page.Fields().portText)) {
            m_page.OnTextChosen(&CNetScannerValues::portText, *text);
        }
    });
    connect(m_hostsBrowse, &QToolButton::clicked, this, [this] {
        const QString path =
            ChooseFile(this, {.title = "Generate Hosts File",
                                    .filter = CAddressRangeDlg::kFileFilter,
                                    .mustExist = false,
                                    .kind = CFileFolders::kHostsFile});
        if (!path.isEmpty()) m_page.OnTextChosen(&CNetScannerValues::hostsFile, FromQt(path));
    });
    connect(m_list.header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (m_columnsShown == m_page.ColumnsType()) m_page.SetColumnWidth(column, width);
            });
    ShowModel();
}

void CNetScannerPageWidget::OnScanType(int type) {
    m_page.EditControls().typeOfScan = type;
    m_page.OnScanTypeChanged();
}

void CNetScannerPageWidget::Refresh() {
    const CNetScannerPage::CValues& controls = m_page.Controls();
    const CNetScannerControlStates& states = m_page.ControlStates();
    ShowCombo(m_address, m_page.AddressRecentList(), controls.addressText);
    ShowCombo(m_port, m_page.PortRecentList(), controls.portText);
    ShowCombo(m_nameServer, m_page.NameServers(), controls.nameServer);
    if (controls.typeOfScan >= 0 && controls.typeOfScan < 3) {
        ShowCheck(m_types[controls.typeOfScan], true);
    }
    ShowCheck(m_options, controls.optionsView);
    ShowCheck(m_generateHostsFile, controls.generateHostsFile);
    ShowCheck(m_useNameServer, controls.useNameServer);
    if (m_hostsFile->text() != ToQt(controls.hostsFile)) m_hostsFile->setText(ToQt(controls.hostsFile));
    ShowNumber(m_probes, controls.probesAtOnce);
    ShowState(m_probesLabel, states.probesAtOnce);
    ShowState(m_probes, states.probesAtOnce);
    ShowState(m_options, states.optionsToggle);
    ShowState(m_addressLabel, states.addressCombo);
    ShowState(m_address, states.addressCombo);
    ShowState(m_addressBrowse, states.addressBrowse);
    ShowState(m_typeGroup, states.typeOfScan);
    ShowState(m_port, states.portCombo);
    ShowState(m_portBrowse, states.portBrowse);
    ShowState(m_generateHostsFile, states.generateHostsFile);
    ShowState(m_hostsFile, states.hostsFile);
    ShowState(m_hostsBrowse, states.hostsBrowse);
    ShowState(m_useNameServer, states.useNameServer);
    ShowState(m_nameServer, states.nameServer);
    if (m_columnsShown != m_page.ColumnsType()) {
        m_columnsShown = -2;  // the widths set now are the page's, not the user's
        m_list.SetColumnWidths(m_page.ColumnWidths());
        m_columnsShown = m_page.ColumnsType();
    }
}
