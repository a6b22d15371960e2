#include "gui/diagnostics_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CDiagnosticsDialog::CDiagnosticsDialog(CSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_accept(new QPushButton("&Accept Changes", this)) {
    setWindowTitle("Tarnwick Diagnostics");
    m_options.Read(settings);
    auto* layout = new QVBoxLayout(this);
    const std::pair<const char*, bool*> switches[] = {
        {"Disable SOCKET 2 Features", &m_options.disableSocket2Features},
        {"Enable trace files", &m_options.traceFiles},
        {"Disable dial-up features", &m_options.disableRasFeatures},
        {"Program Trace", &m_options.programTrace}};
    for (const auto& [text, value] : switches) {
        auto* box = new QCheckBox(text, this);
        box->setChecked(*value);
        connect(box, &QCheckBox::toggled, this, [value = value](bool on) { *value = on; });
        layout->addWidget(box);
    }
    m_accept->setDefault(true);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        m_options.Write(m_settings);
        accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    layout->addLayout(buttons);
    // Wide enough for its title beside the frame's buttons.
    QFont title = font();
    title.setBold(true);
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + 160);
}
