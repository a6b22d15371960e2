/*
 * Checks the Help commands against a recording opener and a recording message box, so nothing is
 * launched. A temporary help folder holds just two pages, which lets one test cover a page that
 * opens, a page that is missing and a page the opener refuses.
 */
#include "shell/help_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/test_message_box.h"
#include "shell/test_dlg_scope.h"

namespace {

struct CRecordingOpener : IUrlOpener {
    bool Open(const std::string& url) override {
        // Recorded before the answer, so refused addresses count too.
        urls.push_back(url);
        return handled;
    }
    std::vector<std::string> urls;
    bool handled = true;
};

TEST(HelpCommands, PagesHomepageAndFeedback) {
    CDlgTestScope scope;
    // The blank in the folder name makes the escaping visible in the opened addresses.
    const std::string folder = scope.folder.Path() + "/help me/";
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "index.html") << "x";
    std::ofstream(folder + "time.html") << "x";
    CRecordingOpener opener;
    CRecordingBox box;
    CHelpCommands help(scope.settings, folder, opener);
    help.Contents();
    help.FunctionHelp(CTarnwickDlg::kTime);
    const std::string base = CHelpCommands::FileUrl(scope.folder.Path()) + "/help%20me/";
    EXPECT_EQ(opener.urls, (std::vector<std::string>{base + "index.html", base + "time.html"}));
    EXPECT_TRUE(box.texts.empty());

    // A page that is not there, and one that no handler opens.
    help.ReportProblem();
    opener.handled = false;
    help.Contents();
    EXPECT_EQ(box.texts, (std::vector<std::string>{"Failed to launch help.", "Failed to launch help."}));
    // Two opened pages plus the refused one; the missing report page was stopped before the
    // opener.
    EXPECT_EQ(opener.urls.size(), 3u);

    // The homepage and the mail report nothing; only a web address is opened.
    opener.urls.clear();
    box.texts.clear();
    help.Homepage();
    help.Feedback();
    // A plain path has no web prefix, so the second Homepage call adds nothing and four calls
    // leave three addresses.
    scope.settings.SetText("Version", "Homepage", "/usr/bin/xterm");
    scope.settings.SetText("Version", "Email", "me@example.org");
    help.Homepage();
    help.Feedback();
    EXPECT_EQ(opener.urls, (std::vector<std::string>{"https://tarnwick.invalid/",
                                                     "mailto:feedback@tarnwick.invalid",
                                                     "mailto:me@example.org"}));
    EXPECT_TRUE(box.texts.empty());
}

TEST(HelpCommands, FileUrlEscapesWhatIsNoPathCharacter) {
    // The ü is two bytes in UTF-8, each escaped by itself.
    EXPECT_EQ(CHelpCommands::FileUrl("/a b/c#d?e%f/ü.html"),
              "file:///a%20b/c%23d%3Fe%25f/%C3%BC.html");
}

}  // namespace
