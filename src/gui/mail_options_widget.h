// CMailOptionsWidget: the Mail Options tab of the Settings sheet, a view on CMailOptionsPage,
// which it owns: the model reads section "Mail" when the widget is made and writes it, and into
// the running checker, when the widget goes.
// Its widgets are its children: Qt deletes them with it.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "mail/mail_options_page.h"

class CMailOptionsWidget : public QWidget {
    Q_OBJECT
public:
    CMailOptionsWidget(CSettings& settings, CMailOptions& running, bool hasTray, QWidget* parent);
    ~CMailOptionsWidget() override;
    void FocusFirst();

private:
    QCheckBox* AddSwitch(const char* text, bool CMailOptions::*value);
    QToolButton* MakeBrowse(const QString& accessibleName);
    void ShowEnabling();
    void BrowseProgram();
    void BrowseSound();

    std::unique_ptr<CMailOptionsPage> m_page;
    QCheckBox* m_check;
    QSpinBox* m_timeout;
    QLineEdit* m_program;
    QLineEdit* m_sound;
    QToolButton* m_soundBrowse;
    QPushButton* m_test;
    QCheckBox* m_playSound;
    QCheckBox* m_tray;
    QList<QWidget*> m_others;
};
