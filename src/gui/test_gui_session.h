// Test aid for the window's tests: a session of the program with a settings file and a program
// folder of its own, the core's message boxes recorded instead of shown, and what a user does:
// typing into a control found by its accessible name, pressing a button, waiting for a run.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "foundation/test_message_box.h"
#include "gui/gui_session.h"
#include "gui/qt_text.h"
#include "platform/program_folder.h"

class CTestHome {
public:
    CTestHome() { platform::SetProgramFolder(Data() + "/"); }
    ~CTestHome() { platform::SetProgramFolder(""); }
    std::string Settings() const { return FromQt(m_dir.path()) + "/Tarnwick.conf"; }
    std::string Data() const { return FromQt(m_dir.path()) + "/data"; }
    // Writes the settings file before a session starts.
    void WriteSettings(const std::string& text) const;
    std::string ReadSettings() const;
    std::string ReadData(const std::string& name) const;

private:
    QTemporaryDir m_dir;
};

// A session that keeps the message boxes. Start runs the start-up with the command line given.
struct CTestSession {
    explicit CTestSession(const CTestHome& home) : session(home.Settings(), &box) {}
    CRecordingBox box;
    CGuiSession session;
    // Local Info looks up this machine's name: only where the names come from files of the
    // test's own namespace.
    bool localInfo = false;
    CMainWindow& Window() { return session.Window(); }
    CTarnwickDlg& Dlg() { return session.Dlg(); }
    // The start-up, then the window made the active one, so the keyboard focus goes where the
    // pages put it.
    void Start(const std::string& commandLine = "");
    // The close box, as a user closes the window; then the session is ended.
    void Close();
};

// The control of the shown page (or the window) with this accessible name; nullptr for none.
template <typename T>
T* FindControl(QWidget* root, const QString& accessibleName) {
    for (T* control : root->findChildren<T*>()) {
        if (control->accessibleName() == accessibleName) return control;
    }
    return nullptr;
}

// Types the text into an edit field, an editable combo box or a number field as keys, after
// selecting what it held; a number field is then left (its value is clamped by the page).
void TypeInto(QWidget* control, const QString& text);
void Click(QAbstractButton* button);
// Go on the shown tab, then wait until the run has ended (false when it did not end in time).
bool RunAndWait(CTestSession& session, int timeoutMs = 20000);
bool WaitIdle(CTestSession& session, int timeoutMs = 20000);
