/*
 * Builds a modal box and holds the caller until it is closed; exec runs an event loop of its own,
 * so timers and other events can call into the program meanwhile.
 */
#include "gui/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "gui/qt_outputs.h"

void ShowQtMessageBox(QWidget* parent, const QString& title, std::string_view text,
                      EMessageIcon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(ToQt(WrappedMessageText(text)));
    switch (icon) {
        case EMessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case EMessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case EMessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case EMessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// A box said while a dialog of the window is open stands over that dialog.
void CQtMessageBox::Show(std::string_view text, EMessageIcon icon) {
    // Asked afresh at each call, so a box raised while another box is open stands over that one.
    QWidget* dialog = QApplication::activeModalWidget();
    ShowQtMessageBox(dialog ? dialog : m_parent, "Tarnwick", text, icon);
}
