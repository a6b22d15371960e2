#include "gui/dial_up_connections_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_outputs.h"

CDialUpConnectionsDialog::CDialUpConnectionsDialog(CSettings& settings,
                                                   const std::vector<std::string>& entries,
                                                   QWidget* parent)
    : QDialog(parent), m_model(settings, entries), m_list(new QListWidget(this)) {
    setWindowTitle("DialUp Connections");
    m_list->setAccessibleName("Connections");
    for (const std::string& row : m_model.Rows()) m_list->addItem(ToQt(row));
    m_list->setCurrentRow(m_model.InitialRow());
    auto* dial = new QPushButton("&Dial", this);
    auto* close = new QPushButton("&Close", this);
    dial->setDefault(true);
    connect(dial, &QPushButton::clicked, this, [this] {
        m_chosen = m_model.Dial(m_list->currentItem() ? m_list->currentRow() : -1);
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dial);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

std::optional<int> CDialUpConnectionsDialog::Choose() {
    m_chosen.reset();
    exec();
    return m_chosen;
}
