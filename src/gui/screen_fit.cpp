/*
 * Sizes a window to fit the primary screen.
 */
#include "gui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>

void ResizeWithinScreen(QWidget& window, QSize wanted) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(16, 48);
        // The minimum hint is bounded too, so it cannot exceed the room.
        wanted = wanted.boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room));
    }
    window.resize(wanted);
}
