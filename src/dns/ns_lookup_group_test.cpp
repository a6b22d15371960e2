/*
 * Runs the NSLookUp group inside a whole main window. The fixture adds the group to the dialog and
 * gives it a status line and a pane in memory. The tests then start runs with command lines ending
 * in "Activate", or by calling LocalInfo directly. A run goes on in the event loop, so a test
 * turns the loop until the window is idle before it reads the pane, the message box, the recent
 * lists or the title.
 */
#include "dns/ns_lookup_group.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "dns/search_types.h"
#include "foundation/memory_outputs.h"
#include "foundation/test_message_box.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_dlg_scope.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

class NSLookUpGroupTest : public ::testing::Test {
protected:
    NSLookUpGroupTest() {
        SetProgramFolder(folder.Path() + "/");
        dlg.SetStatusLine(&status);
        dlg.SetOutputs(CTarnwickDlg::kNSLookUp, {nullptr, &pane, nullptr});
        dlg.AddGroup(std::make_unique<CNSLookUpGroup>(dlg));
        dlg.OnInitDialog();
    }
    // A destructor's body runs before the members go, so the program folder is reset while the
    // temporary folder still exists.
    ~NSLookUpGroupTest() override { SetProgramFolder(""); }

    // Declared first, because the references below bind to its members.
    CDlgTestScope scope;
    CTempFolder& folder = scope.folder;
    CSettings& settings = scope.settings;
    CEventLoop& loop = scope.loop;
    CQuietView& view = scope.view;
    CTarnwickDlg& dlg = scope.dlg;
    CRecordingBox box;
    CMemoryTextLine status;
    CMemoryTextPane pane;
};

// The first line gives neither query nor name server and gets just the query's message, so the
// query is checked first. The second has a query and reaches the name server check. MX is used
// because GetHostByX needs no name server.
TEST_F(NSLookUpGroupTest, TheLauncherRefusesAnEmptyQueryOrNameServer) {
    dlg.ProcessCommandLine("NSLookUp://?Type Of Search=MX?Activate");
    dlg.ProcessCommandLine("NSLookUp://?Query=x?Type Of Search=MX?Activate");
    EXPECT_EQ(box.texts, (std::vector<std::string>{"Please, enter a host name or address",
                                                   "A name server is required for this action!"}));
    EXPECT_FALSE(dlg.IsBusy());
    EXPECT_EQ(dlg.CurrentFunction(), CTarnwickDlg::kNSLookUp);
}

// An IPv6 name server and an IPv6 query pass the launcher; a query that only looks like an
// address is refused by the engine before anything is sent.
TEST_F(NSLookUpGroupTest, IPv6AddressesPassTheLauncher) {
    // The query holds "::" twice, which no IPv6 address may.
    dlg.ProcessCommandLine("NSLookUp://[::1]?Query=2001:db8::1::2?Type Of Search=PTR?Activate");
    ASSERT_TRUE(RunUntil(loop, [&] { return !dlg.IsBusy(); }));
    EXPECT_EQ(box.texts, std::vector<std::string>{
                             "The query cannot be sent: it is written as an IPv6 address but is none"});
    auto* page = static_cast<CNSLookUpPage*>(dlg.Page(CTarnwickDlg::kNSLookUp));
    // The name server enters the recent list, brackets included, although the engine refused the
    // query.
    EXPECT_EQ(page->NameServerRecent().Items().front(), "[::1]");
}

TEST_F(NSLookUpGroupTest, GetHostByXRunsWithoutANameServerAndEndsIdle) {
    pane.Append("old text");
    dlg.ProcessCommandLine("NSLookUp://?Query=localhost?Type Of Search=GetHostByX?Activate");
    EXPECT_TRUE(dlg.IsBusy());
    ASSERT_TRUE(RunUntil(loop, [&] { return !dlg.IsBusy(); }));
    EXPECT_TRUE(pane.Text().starts_with("Hostname: localhost\r\nIP Address: 127.0.0.1\r\n"))
        << pane.Text();
    EXPECT_TRUE(box.texts.empty());
    EXPECT_EQ(status.Text(), "Ready");
    auto* page = static_cast<CNSLookUpPage*>(dlg.Page(CTarnwickDlg::kNSLookUp));
    EXPECT_EQ(page->QueryRecent().Items().front(), "localhost");
    const std::string report = dlg.Function(CTarnwickDlg::kNSLookUp).report();
    EXPECT_TRUE(report.starts_with("NSLookUp - ")) << report;
    // The blank line is followed directly by "Query:", so a platform look-up reports no name
    // server line.
    EXPECT_NE(
        report.find("\r\n\r\nQuery: localhost\r\nType of Search: " + std::string(kGetHostByX) +
                    "\r\nProtocol: UDP\r\nVerbose: Yes\r\nRecursion Desired: Yes\r\n\r\n"
                    "Hostname: localhost\r\n"),
        std::string::npos)
        << report;
}

TEST_F(NSLookUpGroupTest, LocalInfoPutsTheLocalHostIntoTheTitle) {
    // The local host name may not be in /etc/hosts here, and tests send no name to the machine's
    // resolver: the run is only started when the name is known locally (the net tests give it
    // a hosts file of their own).
    char name[100] = {};
    // One byte less than the array keeps the last zero in place, so a name cut to fit still ends.
    gethostname(name, sizeof name - 1);
    const std::string hosts = ReadWholeFile("/etc/hosts");
    if (hosts.find(std::string(" ") + name) == std::string::npos &&
        hosts.find(std::string("\t") + name) == std::string::npos)
        GTEST_SKIP() << "the local host name is not in /etc/hosts";
    settings.SetSwitch("Options", "Generate Log Files", true);
    dlg.LocalInfo();
    ASSERT_TRUE(RunUntil(loop, [&] { return !dlg.LocalInfoRunning(); }));
    EXPECT_TRUE(box.texts.empty());
    // The title still begins with Ping: Local Info adds its suffix without switching the window to
    // NSLookUp.
    EXPECT_TRUE(view.title.starts_with(std::string("Ping (") + name + " - ")) << view.title;
    EXPECT_EQ(dlg.TitleSuffix().back(), ')');
    EXPECT_FALSE(dlg.IsBusy());
}

}  // namespace
