#include "foundation/engine_frame.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include "foundation/memory_outputs.h"
#include "foundation/message_box.h"
#include "foundation/socket_error_text.h"
#include "foundation/test_engine_scope.h"
#include "foundation/test_message_box.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/socket_errors.h"
#include "platform/socket_layer.h"
#include "platform/test_listener.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"

using namespace platform;

namespace {

// A small engine on the frame: resolves a host when it is not dotted, connects
// to a port and ends the run on the outcome.
class CConnectProbe : public CEngineFrame {
public:
    explicit CConnectProbe(CEventLoop& loop) : CEngineFrame(loop, "Probe Window") {}
    void SetQuiet(bool quiet) { SetQuietFlag(quiet); }
    void Go(const std::string& host, std::uint16_t port) {
        m_host = host;
        m_port = port;
        Go();
    }
    void Reset() override {}
    void Go() override {
        if (!BeginRun()) return;
        in_addr_t address = inet_addr(m_host.c_str());
        if (address != INADDR_NONE) {
            Connect(address);
            return;
        }
        ShowStatus("Resolving " + m_host);
        StartGetHostByName(m_host);
    }
    void OnFinished() override { ++finished; }

    int finished = 0;
    int lookUps = 0;

private:
    void Connect(std::uint32_t address) {
        m_socket = Sockets().Socket(AF_INET, SOCK_STREAM, 0);
        Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT, FD_CONNECT);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_port);
        to.sin_addr.s_addr = address;
        Sockets().Connect(m_socket, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void OnGetHostByName(int error) override {
        ++lookUps;
        if (error != 0) {
            ReportError(error, FormatSocketError("WSAAsyncGetHostByName", error));
            Cancel();
            return;
        }
        Connect(m_hostEntry.addresses.at(0));
    }
    void OnSelect(long event, int error) override {
        if (event != FD_CONNECT) return;
        if (error != 0) {
            ReportError(error, FormatSocketError("connect", error));
        } else {
            WriteLog("connected\r\n");
        }
        Cancel();
    }
    void CloseLog() override { WriteLog("closing lines\r\n"); }

    std::uint16_t m_port = 0;
    std::string m_host;
};

class EngineFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(m_folder);
        SetMessageBox(&box);
    }
    void TearDown() override {
        SetMessageBox(nullptr);
        SetProgramFolder("");
    }
    std::string Log() const { return platform::ReadWholeFile(m_folder + "Probe.log"); }

    CTempFolder m_temp{"tarnwick-frame-"};
    const std::string m_folder = m_temp.Path() + "/";
    CRecordingBox box;
    CEventLoop loop;
    CConnectProbe probe{loop};
};

TEST_F(EngineFrameTest, RefusedConnectIsReportedInABoxAndEndsTheRunOnce) {
    probe.Go("127.0.0.1", CTestListener::ClosedPort());
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished > 0; }));
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0], FormatSocketError("connect", 10061));
    EXPECT_EQ(box.icons[0], EMessageIcon::Exclamation);
    EXPECT_EQ(probe.GetLastErrorCode(), 10061);
    probe.Cancel();  // a second Cancel after the run calls no completion
    EXPECT_EQ(probe.finished, 1);
    EXPECT_FALSE(probe.IsRunning());
}

TEST_F(EngineFrameTest, QuietFailureGoesToTheLogAfterItsHeader) {
    probe.SetQuiet(true);
    probe.OpenLogFile(true, "Probe", "Probe.log");
    probe.Go("127.0.0.1", CTestListener::ClosedPort());
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished > 0; }));
    EXPECT_TRUE(box.texts.empty());
    std::string log = Log();
    EXPECT_EQ(log.rfind("Probe - ", 0), 0u);
    std::string expectedTail = FormatSocketError("connect", 10061) + "\r\nclosing lines\r\n";
    ASSERT_GE(log.size(), expectedTail.size());
    EXPECT_EQ(log.substr(log.size() - expectedTail.size()), expectedTail);
}

TEST_F(EngineFrameTest, QuietFailureWithoutLogIsDropped) {
    probe.SetQuiet(true);
    probe.Go("127.0.0.1", CTestListener::ClosedPort());
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished > 0; }));
    EXPECT_TRUE(box.texts.empty());
    EXPECT_EQ(probe.GetLastErrorCode(), 10061);
}

TEST_F(EngineFrameTest, LookUpCompletionAfterCancelIsDropped) {
    probe.Go("localhost", CTestListener::ClosedPort());
    probe.Cancel();
    EXPECT_EQ(probe.finished, 1);
    RunFor(loop, std::chrono::milliseconds(300));
    EXPECT_EQ(probe.lookUps, 0);
    EXPECT_EQ(probe.finished, 1);
}

TEST_F(EngineFrameTest, NamedHostIsResolvedThenConnected) {
    CMemoryTextLine status;
    probe.SetStatusWindow(&status);
    probe.Go("localhost", CTestListener::ClosedPort());
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished > 0; }));
    EXPECT_EQ(status.History().at(0), "Resolving localhost");
    EXPECT_EQ(probe.lookUps, 1);
    EXPECT_EQ(probe.GetLastErrorCode(), 10061);
}

TEST_F(EngineFrameTest, GoWhileRunningDoesNothingAndASecondRunWorks) {
    probe.OpenLogFile(true, "Probe", "Probe.log");
    probe.Go("127.0.0.1", CTestListener::ClosedPort());
    probe.Go("127.0.0.2", CTestListener::ClosedPort());
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished == 1; }));
    EXPECT_EQ(box.texts.size(), 1u);

    CTestListener listener;
    probe.OpenLogFile(true, "Probe", "Probe.log");
    probe.Go("127.0.0.1", listener.port);
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished == 2; }));
    EXPECT_EQ(probe.GetLastErrorCode(), 0);
    std::string log = Log();
    EXPECT_NE(log.find("connected\r\nclosing lines\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Windows Socket Error"), std::string::npos);  // only the second run
}

TEST_F(EngineFrameTest, UnwritableFolderLeavesTheRunWithoutFiles) {
    SetProgramFolder(m_folder + "missing/");
    probe.OpenLogFile(true, "Probe", "Probe.log");
    probe.OpenTraceFile(true, "Probe", "Probe.trace");
    probe.Go("127.0.0.1", CTestListener::ClosedPort());
    ASSERT_TRUE(RunUntil(loop, [&] { return probe.finished > 0; }));
    EXPECT_EQ(probe.GetLastErrorCode(), 10061);
}

}  // namespace
