// The charts of the window after kept runs, as a user works the pages: Keep Pinging and Keep
// Tracing checked, Show Chart checked, Go, then Stop (or the rounds' end). The target t drops
// every fourth echo request that reaches it (nftables' counter), so the chart must show the
// lost requests as gaps, as many as the list has "No response" rows, and a point for each
// answer. The path is h - r - t, r holding what it forwards to t for 5 ms on the delay line.
//
// The test program starts itself again inside h, on an X server of its own (Xvfb): the window
// is a real one there, and each chart view is taken as a screenshot of the screen (ImageMagick's
// import) into the folder TARNWICK_CHART_SHOTS names (the build's screenshots/ otherwise).
// Without root the test is skipped.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "foundation/result_columns.h"
#include "gui/latency_chart_view.h"
#include "gui/test_gui_session.h"
#include "platform/test_support.h"
#include "support/delay_line.h"
#include "support/netns.h"
#include "support/process.h"

using namespace testsupport;

namespace {

constexpr char kChildVariable[] = "TARNWICK_GUI_CHART_CHILD";
constexpr char kTarget[] = "10.68.2.2";

void Check(QWidget* page, const QString& text) {
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (box->text() == text && !box->isChecked()) Click(box);
    }
}

int Count(const CListView& list, int column, const std::string& text) {
    int count = 0;
    for (int row = 0; row < list.RowCount(); ++row) count += list.GetCell(row, column) == text;
    return count;
}

// The window as the X server shows it, into the shots folder.
void Screenshot(CTestSession& s, const std::string& name) {
    QTest::qWait(300);  // the last paint reaches the server
    const char* folder = std::getenv("TARNWICK_CHART_SHOTS");
    const std::string path = std::string(folder ? folder : ".") + "/" + name;
    const std::string command = "import -window " + std::to_string(s.Window().winId()) + " " + path;
    QVERIFY2(std::system(command.c_str()) == 0, command.c_str());
    QVERIFY(std::filesystem::file_size(path) > 10000);
}

}  // namespace

class GuiChartTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<CTestHome>();
        s = std::make_unique<CTestSession>(*home);
        s->Start();
        s->Window().resize(1000, 640);
    }
    void cleanup() {
        s.reset();
        home.reset();
    }

    // 20 requests: every fourth lost, each a gap of the chart; each answer a point.
    void KeptPingShowsAPointAnAnswerAndAGapALostRequest() {
        s->Dlg().SelectFunction(CTarnwickDlg::kPing);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kPing);
        TypeInto(FindControl<QComboBox>(page, "Host or Address"), kTarget);
        TypeInto(FindControl<QSpinBox>(page, "Delay"), "100");
        TypeInto(FindControl<QSpinBox>(page, "Timeout"), "1");
        Check(page, "&Keep Pinging");
        Check(page, "Sho&w Chart");
        CLatencyChartView* chart = FindControl<CLatencyChartView>(&s->Window(), "Ping chart");
        QVERIFY(chart);
        Click(s->Window().GoButton());
        QVERIFY(chart->isVisible());
        CListView* list = s->Window().List(CTarnwickDlg::kPing);
        QTRY_VERIFY_WITH_TIMEOUT(list->RowCount() >= 20, 15000);
        Click(s->Window().StopButton());
        QVERIFY(WaitIdle(*s));
        const int rows = list->RowCount();
        const int lost = Count(*list, kEchoHostName, "No response");
        QCOMPARE(lost, (rows + 3) / 4);  // the 1st, 5th, 9th, ... request
        QCOMPARE(chart->accessibleDescription(),
                 QString("%1 points, %2 gaps").arg(rows - lost).arg(lost));
        QVERIFY(s->Window().Statistics(CTarnwickDlg::kPing)->text().contains("95th percentile"));
        Screenshot(*s, "chart-ping.png");
        // The toggle is kept in the settings file, which the pages write as they go.
        s->Close();
        s.reset();
        QVERIFY(QString::fromStdString(home->ReadSettings()).contains("Show Chart=dword:1"));
    }

    // 12 rounds over two hops: the chosen hop's series has as many points and gaps as its row
    // says it had answers and losses.
    void KeptTraceShowsTheChosenHop() {
        s->Dlg().SelectFunction(CTarnwickDlg::kTraceRoute);
        CPageWidget* page = s->Window().PageWidget(CTarnwickDlg::kTraceRoute);
        TypeInto(FindControl<QComboBox>(page, "Host or Address"), kTarget);
        TypeInto(FindControl<QSpinBox>(page, "Delay"), "100");
        TypeInto(FindControl<QSpinBox>(page, "Rounds"), "12");
        TypeInto(FindControl<QSpinBox>(page, "Timeout"), "1");
        TypeInto(FindControl<QSpinBox>(page, "End With Hop"), "4");
        Check(page, "&Keep Tracing");
        Check(page, "Sho&w Chart");
        QVERIFY(RunAndWait(*s));
        CListView* list = s->Window().List(CTarnwickDlg::kTraceRoute);
        QCOMPARE(list->RowCount(), 2);
        QCOMPARE(list->GetCell(1, kHopAddress), std::string(kTarget));
        CLatencyChartView* chart = FindControl<CLatencyChartView>(&s->Window(), "TraceRoute chart");
        QVERIFY(chart);
        list->setCurrentItem(list->topLevelItem(1));
        const int sent = std::stoi(list->GetCell(1, kHopSent));
        const int gaps = int(std::lround(sent * std::stod(list->GetCell(1, kHopLoss)) / 100));
        QCOMPARE(sent, 12);
        QVERIFY(gaps >= 2);
        QCOMPARE(chart->accessibleDescription(),
                 QString("%1 points, %2 gaps, hop 2").arg(sent - gaps).arg(gaps));
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(chart->accessibleDescription(), QString("12 points, 0 gaps, hop 1"));
        list->setCurrentItem(list->topLevelItem(1));
        Screenshot(*s, "chart-trace.png");
    }

private:
    std::unique_ptr<CTestHome> home;
    std::unique_ptr<CTestSession> s;
};

int main(int argc, char** argv) {
    if (std::getenv(kChildVariable)) {
        QApplication application(argc, argv);
        GuiChartTest test;
        return QTest::qExec(&test, argc, argv);
    }
    if (!IsRoot()) {
        std::cout << "SKIP: the chart test needs root for its namespaces\n";
        return 0;
    }
    CNetns h("gch"), r("gcr"), t("gct");
    platform::CTempFolder logs("tarnwick-chart-");
    const bool ok =
        h.Ok() && r.Ok() && t.Ok() && h.Link("10.68.1.1/24", r, "10.68.1.2/24") &&
        r.Link("10.68.2.1/24", t, "10.68.2.2/24") && h.Exec("ip route add default via 10.68.1.2") &&
        t.Exec("ip route add default via 10.68.2.1") && r.Sysctl("net.ipv4.ip_forward", "1") &&
        r.Sysctl("net.ipv4.icmp_ratemask", "0") &&
        h.WriteEtcFile("hosts", "127.0.0.1 localhost\n") &&
        h.WriteEtcFile("nsswitch.conf", "passwd: files\ngroup: files\nhosts: files\n") &&
        t.Exec(
            "nft add table ip chart && nft add chain ip chart in "
            "'{ type filter hook input priority 0; }' && nft add rule ip chart in "
            "icmp type echo-request numgen inc mod 4 == 0 drop");
    CDelayLine line(r, {{"10.68.2.0/24", 5}}, logs.Path());
    if (!ok || !line.Ok()) {
        std::cerr << "FAIL: the test network could not be made\n";
        return 1;
    }
    // An X server of the test's own; its number is the one it picks and prints.
    const std::string displayFile = logs.Path() + "/display";
    CBackground xvfb(
        {"sh", "-c", "exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>" + displayFile},
        {}, logs.Path() + "/xvfb.log");
    std::string display;
    WaitFor([&] {
        std::ifstream file(displayFile);
        return static_cast<bool>(std::getline(file, display)) && !display.empty();
    });
    if (display.empty()) {
        std::cerr << "FAIL: Xvfb did not start\n";
        return 1;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const char* shots = std::getenv("TARNWICK_CHART_SHOTS");
    const std::string shotFolder =
        shots ? shots : (std::filesystem::path(self).parent_path() / "screenshots").string();
    std::filesystem::create_directories(shotFolder);
    CRunOptions options = h.Options();
    options.env = {std::string(kChildVariable) + "=1", "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display,
                   "TARNWICK_CHART_SHOTS=" + shotFolder};
    options.timeout = std::chrono::minutes(2);
    std::vector<std::string> command{self};
    command.insert(command.end(), argv + 1, argv + argc);
    const CRunResult result = RunCommand(command, options);
    std::cout << result.out << std::flush;
    std::cerr << result.err << std::flush;
    return result.status;
}

#include "gui_chart_test.moc"
