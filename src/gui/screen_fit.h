// ResizeWithinScreen: a window's first size, as large as it asks where the screen has room, no
// larger than the available area of the screen (less room for the frame) where it has not, as
// on a narrow screen or at a large scale.
#pragma once

#include <QSize>
#include <QWidget>

void ResizeWithinScreen(QWidget& window, QSize wanted);
