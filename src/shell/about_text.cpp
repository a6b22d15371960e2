/*
 * Puts the text together from fixed sentences, the version constants and the homepage it is given.
 */
#include "shell/about_text.h"

#include "foundation/version.h"

namespace {

constexpr char kBuildDate[] = "10/30/1999";
constexpr int kBuildNumber = 9;

}  // namespace

std::string AboutText(const std::string& homepage) {
    std::string text = "Tarnwick is free to use, copy and pass on unchanged. ";
    // The build number follows the build date after a hyphen, so the bracket ends in "-9)".
    text += "Version " + std::string(kTarnwickVersion) + " (Build " + kBuildDate + "-" +
            std::to_string(kBuildNumber) + ")\r\n";
    text += std::string(kTarnwickNotice) + "\r\n";
    text += "Nine network clients and their background duties in one window.\r\n";
    text += "(Press 'F1' for more information)\r\n\r\n";
    text += "The latest release can always be downloaded from the Tarnwick homepage: " + homepage +
            ".\r\n";
    text += "Refer to the help file for information on how to report bugs.\r\n";
    // The last line carries no CR LF.
    text += "The legal notes of the help file tell the terms in full.";
    return text;
}
