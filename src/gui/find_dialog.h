// CFindDialog: the Find dialog: "Fi&nd what:" (a sorted drop-down list of the earlier find
// texts, the first one selected), "Match whole &word only", "Match &case", "&Find" and Cancel.
// It shows the window's find values; the caller takes the answers on OK.
// Its widgets are its children: Qt deletes them with it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

#include "shell/find_search.h"

class CFindDialog : public QDialog {
    Q_OBJECT
public:
    CFindDialog(const CFindValues& values, QWidget* parent);
    QString FindText() const { return m_what->currentText(); }
    bool MatchCase() const { return m_matchCase->isChecked(); }
    bool MatchWholeWord() const { return m_wholeWord->isChecked(); }

private:
    QComboBox* m_what;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
};
