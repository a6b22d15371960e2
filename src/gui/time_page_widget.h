// CTimePageWidget: the Time page: the time server combo with its recent list, the "Service"
// group (Time, Daytime, SNTP), "Synchronize local clock" and the clock of the "Local Time" group,
// bound to CTimePage.
#pragma once

#include <QRadioButton>

#include "gui/page_widget.h"
#include "timesync/time_page.h"

class CTimePageWidget : public CPageWidget {
public:
    CTimePageWidget(CTimePage& page, QWidget* parent);
    ~CTimePageWidget() override;
    void Refresh() override;
    QWidget* FocusControl() const override { return m_server; }

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The widgets below are its children.
    CTimePage& m_page;
    QComboBox* m_server;
    QLabel* m_serverLabel;
    std::array<QRadioButton*, 3> m_services{};
    QWidget* m_serviceGroup;
    QCheckBox* m_synchronize;
    QLabel* m_clock;
    int m_clockChanged = 0;
};
