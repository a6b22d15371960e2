// CTipOfTheDayDialog: "Tarnwick Tip of the Day", a view on CTipOfTheDay, which it owns for its
// whole life (the tips file stays open until the dialog goes, which stores the position):
// a white panel with a gray strip and a light bulb, the heading "Did you know...", the tip,
// the start-up check box, "&Next Tip" and "&Close". Close and Enter store the check box; Esc
// does not.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "shell/tip_of_the_day.h"

class CTipOfTheDayDialog : public QDialog {
    Q_OBJECT
public:
    // path: the tips file ("Tips.dat" in the folder of the shipped data).
    CTipOfTheDayDialog(CSettings& settings, const std::string& path, QWidget* parent);

    QLabel* TipLabel() const { return m_tip; }
    QPushButton* NextButton() const { return m_next; }
    QCheckBox* StartupBox() const { return m_startup; }

private:
    CTipOfTheDay m_tips;
    // Children: Qt deletes them with the dialog.
    QLabel* m_tip;
    QCheckBox* m_startup;
    QPushButton* m_next;
};
