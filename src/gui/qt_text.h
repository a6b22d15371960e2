// The one conversion between the core's text and Qt's: std::string and string_view hold UTF-8
// (the core's line ends are CR LF and stay so), QString the same text. Every view of the window
// converts with these two.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);
