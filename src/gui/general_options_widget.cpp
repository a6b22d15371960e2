#include "gui/general_options_widget.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "gui/page_widget.h"
#include "gui/qt_outputs.h"

CGeneralOptionsWidget::CGeneralOptionsWidget(CTarnwickDlg& dlg, QWidget* parent)
    : QWidget(parent), m_page(std::make_unique<CGeneralOptionsPage>(dlg)) {
    auto& values = m_page->Values();
    auto* general = new QGroupBox("General", this);
    auto* switches = new QVBoxLayout(general);
    m_first = AddSwitch("Remember &Window Position", values.rememberPosition, general);
    switches->addWidget(m_first);
    switches->addWidget(AddSwitch("Remember Last &Function", values.rememberLastFunction, general));
    switches->addWidget(AddSwitch("Hide &Animation", values.hideAnimation, general));
    switches->addWidget(AddSwitch("Hide Status &Lights", values.hideStatusLights, general));
    switches->addWidget(AddSwitch("&Generate Log Files", values.generateLogFiles, general));
    switches->addWidget(
        AddSwitch("&Smart Address Splitting", values.smartAddressSplitting, general));
    switches->addWidget(AddSwitch("De-&Obfuscate Addresses", values.deObfuscateAddresses, general));
    switches->addWidget(AddSwitch("&Minimize to Tray", values.minimizeToTray, general));

    auto* firewalls = new QGroupBox("Firewalls", this);
    auto* fields = new QFormLayout(firewalls);
    const std::pair<const char*, std::string*> texts[] = {
        {"F&inger Firewall:", &values.fingerFirewall}, {"W&hoIs Firewall:", &values.whoIsFirewall}};
    for (const auto& [label, text] : texts) {
        auto* field = new QLineEdit(ToQt(*text), firewalls);
        field->setAccessibleName(QString(label).remove('&').remove(':'));
        connect(field, &QLineEdit::textEdited, this,
                [text](const QString& edited) { *text = FromQt(edited); });
        fields->addRow(MakeLabel(label, field, firewalls), field);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(firewalls);
    layout->addStretch();
}

CGeneralOptionsWidget::~CGeneralOptionsWidget() = default;

QCheckBox* CGeneralOptionsWidget::AddSwitch(const char* text, bool& value, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
    return box;
}

void CGeneralOptionsWidget::FocusFirst() { m_first->setFocus(); }
