// CGeneralOptionsWidget: the General tab of the Settings sheet, a view on CGeneralOptionsPage.
// The widget owns the page model: the model reads the settings when the widget is made and
// writes them when the widget goes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <memory>

#include "shell/general_options_page.h"

class CGeneralOptionsWidget : public QWidget {
    Q_OBJECT
public:
    CGeneralOptionsWidget(CTarnwickDlg& dlg, QWidget* parent);
    ~CGeneralOptionsWidget() override;
    // The tab became the shown one.
    void FocusFirst();

private:
    QCheckBox* AddSwitch(const char* text, bool& value, QWidget* parent);
    QComboBox* AddFamilyChoice(int& value, QWidget* parent);

    std::unique_ptr<CGeneralOptionsPage> m_page;
    // A child: Qt deletes it with this widget.
    QCheckBox* m_first = nullptr;
};
