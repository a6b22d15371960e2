// CKeepAliveOptionsWidget: the KeepAlive tab of the Settings sheet, a view on
// CKeepAliveOptionsPage, which it owns: the model reads the settings when the widget is made and
// writes them, and into the running duty, when the widget goes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <memory>

#include "keepalive/keep_alive_options_page.h"
#include "gui/page_widget.h"

class CKeepAliveOptionsWidget : public QWidget {
    Q_OBJECT
public:
    CKeepAliveOptionsWidget(CSettings& settings, CKeepAliveOptions& running, QWidget* parent);
    ~CKeepAliveOptionsWidget() override;
    void FocusFirst();

private:
    void ShowEnabling();

    std::unique_ptr<CKeepAliveOptionsPage> m_page;
    QCheckBox* m_keepAlive;
    // The fields and widgets are children: Qt deletes them with this widget.
    CNumberField* m_timeout;
    QCheckBox* m_onlyWhenRas;
    QRadioButton* m_ping;
    QRadioButton* m_time;
    QLineEdit* m_pingHost;
    QComboBox* m_timeHost;
    QWidget* m_action;
};
