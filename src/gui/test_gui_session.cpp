/*
 * Drives a session's window with QTest key and mouse events, and waits by running the event loop
 * until the dialog is no longer busy. Files are read and written in binary mode, so line ends stay
 * as they are.
 */
#include "gui/test_gui_session.h"

#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened gives "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

void CTestHome::WriteSettings(const std::string& text) const {
    std::ofstream(Settings(), std::ios::binary | std::ios::trunc) << text;
}

std::string CTestHome::ReadSettings() const {
    return ReadFile(Settings());
}

std::string CTestHome::ReadData(const std::string& name) const {
    return ReadFile(Data() + "/" + name);
}

void CTestSession::Start(const std::string& commandLine) {
    session.Start(commandLine, localInfo);
    Window().activateWindow();
    if (!QTest::qWaitForWindowActive(&Window())) qWarning("the window did not become active");
}

void CTestSession::Close() {
    Window().close();
    QApplication::processEvents();
}

void TypeInto(QWidget* control, const QString& text) {
    QWidget* target = control;
    if (auto* combo = qobject_cast<QComboBox*>(control)) target = combo->lineEdit();
    // A spin box does not give out its line edit, so it gets the keys itself.
    if (auto* number = qobject_cast<QAbstractSpinBox*>(control)) {
        number->setFocus();
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClicks(number, text);
        QTest::keyClick(number, Qt::Key_Tab);  // leaving the field
        return;
    }
    // Null for other kinds of widget, which get the keys without being cleared first.
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (edit) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    if (!text.isEmpty()) QTest::keyClicks(target, text);
}

// The smaller of the two keeps the point inside a narrow button: a width of 12 gives x = 6.
void Click(QAbstractButton* button) {
    // Near the left edge: a check box or radio button takes clicks on its box and text only.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(std::min(10, button->width() / 2), button->height() / 2));
}

bool WaitIdle(CTestSession& session, int timeoutMs) {
    // qWaitFor handles events while it waits, so work that depends on the event loop can finish.
    return QTest::qWaitFor([&] { return !session.Dlg().IsBusy(); }, timeoutMs);
}

bool RunAndWait(CTestSession& session, int timeoutMs) {
    Click(session.Window().GoButton());
    return WaitIdle(session, timeoutMs);
}
