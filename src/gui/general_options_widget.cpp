/*
 * Builds the tab's controls over the values held by the page model. Each control is set from its
 * value first and connected afterwards, so filling the tab changes nothing in the model. From then
 * on a handler writes each change straight into that value through a reference or pointer, with no
 * separate apply step here. Those references point into m_page, which therefore has to stay in
 * place as long as the controls can signal.
 */
#include "gui/general_options_widget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "addresses/address_family.h"
#include "gui/page_widget.h"
#include "gui/qt_outputs.h"

CGeneralOptionsWidget::CGeneralOptionsWidget(CTarnwickDlg& dlg, QWidget* parent)
    : QWidget(parent), m_page(std::make_unique<CGeneralOptionsPage>(dlg)) {
    auto& values = m_page->Values();
    auto* general = new QGroupBox("General", this);
    auto* switches = new QVBoxLayout(general);
    // Kept apart from the other switches because FocusFirst gives it the focus.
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
    auto* family = new QFormLayout;
    auto* families = AddFamilyChoice(values.addressFamily, general);
    family->addRow(MakeLabel("Address Famil&y:", families, general), families);
    switches->addLayout(family);

    auto* firewalls = new QGroupBox("Firewalls", this);
    auto* fields = new QFormLayout(firewalls);
    const std::pair<const char*, std::string*> texts[] = {
        {"F&inger Firewall:", &values.fingerFirewall}, {"W&hoIs Firewall:", &values.whoIsFirewall}};
    for (const auto& [label, text] : texts) {
        auto* field = new QLineEdit(ToQt(*text), firewalls);
        // The accessible name is the caption without its key mark and colon: "F&inger Firewall:"
        // becomes "Finger Firewall".
        field->setAccessibleName(QString(label).remove('&').remove(':'));
        // The lambda copies the pointer, not the pair: the texts array ends with the constructor,
        // while the model's string it points to lives on.
        connect(field, &QLineEdit::textChanged, this,
                [text](const QString& edited) { *text = FromQt(edited); });
        fields->addRow(MakeLabel(label, field, firewalls), field);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(firewalls);
    layout->addStretch();
}

CGeneralOptionsWidget::~CGeneralOptionsWidget() = default;

// Holds value by reference in the handler, so pass a member of the model, never a local variable.
QCheckBox* CGeneralOptionsWidget::AddSwitch(const char* text, bool& value, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
    return box;
}

// The choices of address_family.h in their order; the model keeps the stored number.
QComboBox* CGeneralOptionsWidget::AddFamilyChoice(int& value, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName("Address Family");
    for (const CAddressFamilyChoice& choice : kAddressFamilyChoices) {
        box->addItem(choice.text, choice.stored);
        // The item just added is the last, hence count() - 1. If no choice matches the stored
        // number, the box shows its first item, but the model keeps its number until the user
        // picks another.
        if (choice.stored == value) box->setCurrentIndex(box->count() - 1);
    }
    // Connected after the loop, because adding the first item already changes the current index
    // and would overwrite value.
    connect(box, &QComboBox::currentIndexChanged, this,
            [box, &value](int index) { value = box->itemData(index).toInt(); });
    return box;
}

void CGeneralOptionsWidget::FocusFirst() { m_first->setFocus(); }
