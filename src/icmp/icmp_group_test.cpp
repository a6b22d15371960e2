#include "icmp/icmp_group.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "foundation/test_message_box.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_child.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_dlg_scope.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

class IcmpGroupTest : public ::testing::Test {
protected:
    IcmpGroupTest() {
        SetMessageBox(&box);
        for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
            dlg.SetOutputs(index, {&lists[index], nullptr, &statistics[index]});
        }
        dlg.SetStatusLine(&status);
        dlg.AddGroup(std::make_unique<CIcmpGroup>(dlg));
        dlg.OnInitDialog();
        box.texts.clear();  // the start-up probe may have spoken (no ICMP socket here)
        box.icons.clear();
    }
    ~IcmpGroupTest() override { SetMessageBox(nullptr); }

    CPingPage& PingPage() { return *static_cast<CPingPage*>(dlg.Page(CTarnwickDlg::kPing)); }

    CDlgTestScope scope;
    platform::CEventLoop& loop = scope.loop;
    CTarnwickDlg& dlg = scope.dlg;
    CRecordingBox box;
    CMemoryList lists[2];
    CMemoryTextLine statistics[2];
    CMemoryTextLine status;
};

TEST_F(IcmpGroupTest, ListsGetTheirColumns) {
    const std::vector<std::string> headings = {"#",        "Address", "Host Name",
                                               "Msg Type", "TTL",     "Time"};
    EXPECT_EQ(lists[0].Headings(), headings);
    EXPECT_EQ(lists[1].Headings(), headings);
}

TEST_F(IcmpGroupTest, GoWithoutAHostAsksForOne) {
    for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
        box.texts.clear();
        dlg.SelectFunction(index);
        dlg.Page(index)->OnShow();
        dlg.Go();
        ASSERT_EQ(box.texts.size(), 1u) << index;
        EXPECT_EQ(box.texts[0], "Please, enter a host name or address");
        EXPECT_EQ(box.icons[0], EMessageIcon::Exclamation);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(dlg.CurrentFunction(), index);
    }
}

// An IPv6 address is taken by both functions: here the machine's loopback, without the
// look-up of the answering address (this machine's hosts file does not name ::1).
TEST_F(IcmpGroupTest, GoWithAnIPv6AddressRunsOverICMPv6) {
    const SOCKET probe = loop.Sockets().Socket(AF_INET6, SOCK_RAW, IPPROTO_ICMPV6);
    if (probe == INVALID_SOCKET) GTEST_SKIP() << "no ICMPv6 socket for this user";
    loop.Sockets().CloseSocket(probe);
    for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
        SCOPED_TRACE(index);
        box.texts.clear();
        dlg.SelectFunction(index);
        dlg.ProcessCommandLine(std::string(index == CTarnwickDlg::kPing ? "Ping" : "TraceRoute") +
                               "://[::1]?Packets=1?Timeout=2");
        static_cast<CIcmpPage*>(dlg.Page(index))->EditControls().resolveAddresses = false;
        dlg.SetRawIcmpAvailable(true);
        dlg.Go();
        EXPECT_TRUE(dlg.IsBusy());
        ASSERT_TRUE(platform::RunUntil(loop, [&] { return !dlg.IsBusy(); }));
        EXPECT_TRUE(box.texts.empty()) << box.texts.front();
        ASSERT_EQ(lists[index].RowCount(), 1);
        EXPECT_EQ(lists[index].GetCell(0, kEchoAddress), "::1");
        EXPECT_EQ(lists[index].GetCell(0, kEchoMsgType), "Echo Reply");
        EXPECT_EQ(lists[index].GetCell(0, kEchoTtl), "64");
        EXPECT_EQ(statistics[index].Text().rfind("Out 1, in 1, loss 0%", 0), 0u);
    }
}

TEST_F(IcmpGroupTest, GoDoesNothingWithoutAnIcmpSocket) {
    dlg.SetRawIcmpAvailable(false);
    PingPage().EditControls().host = "127.0.0.1";
    dlg.Go();
    EXPECT_FALSE(dlg.IsBusy());
    EXPECT_TRUE(box.texts.empty());
    EXPECT_EQ(dlg.CurrentFunction(), CTarnwickDlg::kNoFunction);
    // The end of another function's run leaves both pages disabled.
    dlg.BeginFunction();
    dlg.EndFunction();
    EXPECT_FALSE(PingPage().IsEnabled());
    EXPECT_FALSE(static_cast<CIcmpPage*>(dlg.Page(CTarnwickDlg::kTraceRoute))->IsEnabled());
    dlg.SetRawIcmpAvailable(true);
    dlg.BeginFunction();
    dlg.EndFunction();
    EXPECT_TRUE(PingPage().IsEnabled());
}

TEST_F(IcmpGroupTest, DoubleClickOnARowWithoutAddressCannotResolve) {
    const auto& doubleClick = dlg.Function(CTarnwickDlg::kPing).doubleClick;
    lists[0].InsertRow(0, "1");
    lists[0].SetCell(0, kEchoHostName, "No response");
    lists[0].InsertRow(1, "2");
    lists[0].SetCell(1, kEchoAddress, "not an address");
    for (int row : {0, 1}) {
        box.texts.clear();
        doubleClick(row);
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0], "Sorry, cannot resolve this host");
        EXPECT_FALSE(dlg.IsBusy());
    }
    box.texts.clear();
    doubleClick(-1);  // nothing selected
    doubleClick(2);
    EXPECT_TRUE(box.texts.empty());
}

TEST_F(IcmpGroupTest, DoubleClickLooksUpTheRowsAddress) {
    // The loopback address is named in the machine's own hosts file.
    lists[1].InsertRow(0, "1");
    lists[1].SetCell(0, kEchoAddress, "127.0.0.1");
    dlg.Function(CTarnwickDlg::kTraceRoute).doubleClick(0);
    EXPECT_TRUE(dlg.IsBusy());
    EXPECT_EQ(status.Text(), "Resolving 127.0.0.1");
    ASSERT_TRUE(platform::RunUntil(loop, [&] { return !dlg.IsBusy(); }));
    EXPECT_EQ(lists[1].GetCell(0, kEchoHostName), "localhost");
    EXPECT_EQ(status.Text(), "Ready");
    EXPECT_TRUE(box.texts.empty());
    EXPECT_EQ(dlg.CurrentFunction(), CTarnwickDlg::kNoFunction);  // not changed by it
}

// Gives this process a hosts file of its own that names ::1 "six.test" (and nothing goes to a
// name server for it): a mount namespace of its own with the file bound over /etc/hosts.
bool NameTheIPv6Loopback() {
    char path[] = "/tmp/tarnwick-hosts-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return false;
    const std::string text = "127.0.0.1 localhost\n::1 six.test\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    const bool bound = written && ::unshare(CLONE_NEWNS) == 0 &&
                       ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount(path, "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
    ::unlink(path);
    return bound;
}

// The start-up probe and then a ping of each family's loopback, in a child whose sockets of
// the families given are refused: what the start-up said, whether Go is on, and how each run
// ended (the message box, its row, or "not started" when Go did nothing).
std::string StartUpAndPingWithout(const std::vector<std::pair<int, int>>& refused) {
    return platform::InChild([&] {
        if (!NameTheIPv6Loopback()) return std::string("no hosts file of its own");
        for (const auto& [family, protocol] : refused) {
            if (!platform::RefuseSockets(family, protocol)) return std::string("no filter");
        }
        CDlgTestScope scope;
        CTarnwickDlg& dlg = scope.dlg;
        CRecordingBox box;
        SetMessageBox(&box);
        CMemoryList list;
        CMemoryTextLine statistics;
        CMemoryTextLine status;
        dlg.SetOutputs(CTarnwickDlg::kPing, {&list, nullptr, &statistics});
        dlg.SetStatusLine(&status);
        dlg.AddGroup(std::make_unique<CIcmpGroup>(dlg));
        dlg.OnInitDialog();
        // The box waits for the window.
        std::string said = box.texts.empty() ? "" : "a box before the window, ";
        dlg.OnWindowShown();
        said += box.texts.empty() ? "silent"
                                             : std::to_string(box.texts.size()) + " box: " +
                                                   box.texts.front().substr(0, box.texts.front().find('\r'));
        said += dlg.RawIcmpAvailable() ? ", Go on" : ", Go off";
        // The pages say why, and what to do, in themselves.
        for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
            const std::string& hint = static_cast<CIcmpPage*>(dlg.Page(index))->NoIcmpHint();
            if (!hint.empty()) said += " (" + hint.substr(0, hint.find(':')) + ")";
        }
        for (const char* host : {"127.0.0.1", "[::1]", "six.test"}) {
            box.texts.clear();
            dlg.SelectFunction(CTarnwickDlg::kPing);
            dlg.ProcessCommandLine(std::string("Ping://") + host + "?Packets=1?Timeout=2");
            static_cast<CIcmpPage*>(dlg.Page(CTarnwickDlg::kPing))->EditControls().resolveAddresses =
                false;
            dlg.Go();
            said += std::string("; ") + host + ": ";
            if (!platform::RunUntil(scope.loop, [&] { return !dlg.IsBusy(); })) {
                said += "still running";
            } else if (!box.texts.empty()) {
                said += box.texts.front();
            } else if (list.RowCount() > 0) {
                said += list.GetCell(list.RowCount() - 1, kEchoMsgType);
            } else {
                said += "not started";
            }
        }
        SetMessageBox(nullptr);
        return said;
    });
}

// Go stays on while either family's ICMP socket opens; a run to the family without one ends at
// once with the socket's error. Without both the start-up says so once and Go stays off.
TEST(IcmpGroupStartUp, GoStaysOnWhileEitherFamilysSocketOpens) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for both families' raw sockets";
    const std::pair<int, int> ipv4{AF_INET, IPPROTO_ICMP};
    const std::pair<int, int> ipv6{AF_INET6, IPPROTO_ICMPV6};
    const std::string refusal =
        "Windows Socket Error:\r\nThe function 'socket' returned error 10013 (Permission denied)";
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> refused;
        std::string said;
    };
    const Case cases[] = {
        {"both", {}, "silent, Go on; 127.0.0.1: Echo Reply; [::1]: Echo Reply; six.test: Echo Reply"},
        {"ICMPv6 only", {ipv4},
         "silent, Go on; 127.0.0.1: " + refusal + "; [::1]: Echo Reply; six.test: Echo Reply"},
        {"ICMP only", {ipv6},
         "silent, Go on; 127.0.0.1: Echo Reply; [::1]: " + refusal + "; six.test: " + refusal},
        {"neither", {ipv4, ipv6}, "1 box: This release of Tarnwick requires Sockets 2! Since your computer does not "
         "have the, Go off (Go is off here) (Go is off here); 127.0.0.1: not started; [::1]: not started; six.test: not started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartUpAndPingWithout(c.refused), c.said);
    }
}

}  // namespace
