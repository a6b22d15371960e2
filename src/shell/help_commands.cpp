/*
 * Turns each Help menu command into an absolute address and hands it to the IUrlOpener. Help pages
 * go through OpenPage, which checks the file and reports a failure in a message box. Homepage and
 * Feedback build their address from the settings and ignore the opener's result.
 */
#include "shell/help_commands.h"

#include <array>
#include <cctype>
#include <filesystem>

#include "foundation/message_box.h"
#include "foundation/settings.h"

namespace {

// Indexed by function number, so the order must follow the tabs: 6 gives time.html.
constexpr std::array<std::string_view, 9> kFunctionPages = {
    "ping.html",         "traceroute.html", "finger.html",     "whois.html",    "nslookup.html",
    "quote-of-the-day.html", "time.html",   "netscanner.html", "dbscanner.html"};

}  // namespace

CHelpCommands::CHelpCommands(const CSettings& settings, std::string helpFolder,
                             IUrlOpener& opener)
    : m_settings(settings), m_helpFolder(std::move(helpFolder)), m_opener(opener) {}

std::string_view CHelpCommands::FunctionPage(int function) {
    if (function < 0 || function >= static_cast<int>(kFunctionPages.size())) return "index.html";
    return kFunctionPages[function];
}

void CHelpCommands::FunctionHelp(int function) { OpenPage(FunctionPage(function)); }

std::string CHelpCommands::FileUrl(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        // Unsigned, because std::isalnum must not get a negative value and the shifts below index
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            url += c;
        } else {
            url += '%';
            // High half first: a blank, 0x20, becomes %20.
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

void CHelpCommands::OpenPage(std::string_view page) {
    const std::string path = m_helpFolder + std::string(page);
    std::error_code error;
    // A missing page never reaches the opener. With the error code, a failed file check counts as
    // missing instead of throwing.
    if (!std::filesystem::is_regular_file(path, error) || !m_opener.Open(FileUrl(path))) {
        ShowMessageBox(kFailed, EMessageIcon::None);
    }
}

// The homepage comes from the settings file: only a web address is handed to the desktop, so
// that an edited value cannot start a local program or open a file.
void CHelpCommands::Homepage() {
    const std::string address = m_settings.GetText("Version", "Homepage", kDefaultHomepage);
    if (address.starts_with("https://") || address.starts_with("http://")) m_opener.Open(address);
}

void CHelpCommands::Feedback() {
    m_opener.Open("mailto:" + m_settings.GetText("Version", "Email", kDefaultFeedbackAddress));
}
