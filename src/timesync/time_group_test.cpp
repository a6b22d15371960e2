/*
 * Runs the Time function through the main window, from a launch or a command line to the text in
 * the pane, the log and the page's fields. The fixture puts a CTimeGroup with a fake clock into a
 * test window and selects its tab. One test stops at the empty server, the other talks to a
 * scripted server on the loopback address.
 */
#include "timesync/time_group.h"

#include <gtest/gtest.h>

#include "foundation/memory_outputs.h"
#include "foundation/test_engine_scope.h"
#include "platform/test_recorder.h"
#include "platform/test_scripted_server.h"
#include "shell/test_dlg_scope.h"

using namespace platform;

namespace {

// Its time stands still and setting it only counts the call, so a test can neither change the real
// clock nor depend on it.
class CStillClock : public IClock {
public:
    CClockTime Now() const override { return {1'000'000'000, 0}; }
    // The comma expression counts the call and then returns 0.
    int SetTime(const CClockTime&) override { return ++sets, 0; }
    int sets = 0;
};

class TimeGroupTest : public ::testing::Test {
protected:
    TimeGroupTest() {
        auto group = std::make_unique<CTimeGroup>(scope.dlg, clock);
        // The pointer is taken before the window receives ownership, since group is empty after
        // the move.
        m_group = group.get();
        scope.dlg.AddGroup(std::move(group));
        scope.dlg.SetOutputs(CTarnwickDlg::kTime, {nullptr, &pane, nullptr});
        scope.dlg.SelectFunction(CTarnwickDlg::kTime);
    }

    CEngineTestScope files{"tarnwick-timegroup-"};
    // Declared before scope so that it is destroyed after the window and the group that refers to
    // it.
    CStillClock clock;
    CDlgTestScope scope;
    CTimeGroup* m_group = nullptr;
    CMemoryTextPane pane;
};

TEST_F(TimeGroupTest, AnEmptyServerIsRefused) {
    scope.dlg.Go();
    EXPECT_FALSE(scope.dlg.IsBusy());
    EXPECT_EQ(files.box.texts, std::vector<std::string>{"Please, enter a host name or address"});
}

TEST_F(TimeGroupTest, DaytimeRunFromTheCommandLine) {
    // The server listens on port 13, which a shared network might not allow or might already have
    // in use.
    const bool ran = RunInPrivateNetwork([&] {
        CScriptedServer server(SOCK_STREAM, "127.0.0.1", 13,
                               [](int fd) { SendAll(fd, "Sat Oct 30 14:05:09 1999\r\n"); });
        // Old text is put in the pane so that the exact comparison below proves the start emptied
        // it.
        pane.Append("earlier run\r\n");
        scope.dlg.ProcessCommandLine(
            "Time://127.0.0.1?Service=Daytime?Synchronize Local Clock?Activate");
        EXPECT_TRUE(scope.dlg.IsBusy());
        // The run advances only while the loop turns, so the test drives it until the window is no
        // longer busy.
        ASSERT_TRUE(RunUntil(scope.loop, [&] { return !scope.dlg.IsBusy(); }));
        EXPECT_EQ(pane.Text(), "Sat Oct 30 14:05:09 1999\r\n");  // emptied at every start
        // The command line asked for synchronizing, but a Daytime run must leave the clock alone.
        EXPECT_EQ(clock.sets, 0);
        CTimePage& page = m_group->Page();
        EXPECT_EQ(page.RecentList().Items(), std::vector<std::string>{"127.0.0.1"});
        EXPECT_FALSE(page.Fields().synchronize);  // Daytime clears it
        EXPECT_TRUE(files.ReadFile("Time.log").ends_with("Sat Oct 30 14:05:09 1999\r\n"));
    });
    if (!ran) GTEST_SKIP() << "needs a network namespace of its own";
}

}  // namespace
