// CFingerPageWidget: the Finger page: host combo with its recent list, query, "Clear Output" and
// "Verbose Format", bound to CFingerPage.
#pragma once

#include <QLineEdit>

#include "gui/page_widget.h"
#include "tcpquery/finger_page.h"

class CFingerPageWidget : public CPageWidget {
public:
    CFingerPageWidget(CFingerPage& page, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override { return m_host; }

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The widgets below are its children.
    CFingerPage& m_page;
    QComboBox* m_host;
    QLineEdit* m_query;
    QCheckBox* m_clearOutput;
    QCheckBox* m_verbose;
};
