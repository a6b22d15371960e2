#include "gui/dial_progress_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>

CDialProgressDialog::CDialProgressDialog(const QString& entry, std::function<void()> cancel,
                                         QWidget* parent)
    : QDialog(parent), m_status(new QLabel("Idle", this)), m_cancel(std::move(cancel)) {
    setWindowTitle(entry);
    setAccessibleDescription("Connecting to " + entry);
    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(":/tarnwick/dial_connecting.svg").pixmap(48, 48));
    picture->setAccessibleName("Connecting");
    auto* label = new QLabel("Status:", this);
    m_status->setAccessibleDescription("Status");
    m_status->setMinimumWidth(220);
    auto* button = new QPushButton("Cancel", this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &CDialProgressDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1);
    layout->addWidget(label, 0, 1);
    layout->addWidget(m_status, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    layout->addLayout(buttons, 1, 1, 1, 2);
}

void CDialProgressDialog::Finish() {
    m_finished = true;
    done(QDialog::Accepted);
}

void CDialProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void CDialProgressDialog::reject() {
    if (!m_finished && m_cancel) m_cancel();
    QDialog::reject();
}
