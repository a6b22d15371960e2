// CDiagnosticsDialog: "Tarnwick Diagnostics", the four switches of section "Diagnostic" for the
// next start. "&Accept Changes" writes them and closes; Esc closes without writing.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include "shell/diagnostics_options.h"

class CSettings;

class CDiagnosticsDialog : public QDialog {
    Q_OBJECT
public:
    CDiagnosticsDialog(CSettings& settings, QWidget* parent);
    QPushButton* AcceptButton() const { return m_accept; }

private:
    // Not owned: the application object's settings, which outlive this modal dialog. Its widgets
    // are its children.
    CSettings& m_settings;
    CDiagnosticsOptions m_options;
    QPushButton* m_accept;
};
