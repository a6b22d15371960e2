/*
 * Converts with explicit lengths, so NUL characters inside the text survive.
 */
#include "gui/qt_text.h"

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}
