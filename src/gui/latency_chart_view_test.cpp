// The chart of a kept run as a user works it, offscreen: fed a model's rounds, it says what it
// draws, the wheel zooms and scrolls the model's window, hovering names a sample, and the
// right-button menu saves PNG, SVG and CSV through the file seam and copies the samples.
#include "gui/latency_chart_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "gui/file_chooser.h"

namespace {

// Milliseconds since the epoch, standing for 2027-01-03 06:40:00 UTC. The CSV check below depends
// on it: round 1 comes a second later, at 06:40:01.
constexpr std::int64_t kStart = 1798958400000;

// Rounds lie one second apart, and their times run from 10 to 16 ms by number: round 1 takes 11
// ms, round 7 takes 10. The time is filled in for an unanswered probe as well.
CMonitorRound PingRound(int number, bool answered) {
    CMonitorRound round{number, kStart + number * 1000LL, {}};
    CMonitorProbe probe;
    probe.answered = answered;
    probe.address = "10.0.0.1";
    probe.roundTripMs = 10 + number % 7;
    round.probes.push_back(probe);
    return round;
}

// The angle goes into the vertical part alone, so scrolling sideways needs the Shift modifier.
// sendEvent delivers directly, and the view has handled the wheel when this returns.
void Wheel(QWidget& widget, QPoint at, int angle, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent event(at, widget.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Chooses the menu's item with this text once the menu shows.
void ChooseInMenu(const QString& text) {
    // Must be called before RightClick, which blocks while the menu is open. The zero timer waits
    // in the queue until the menu's own event loop runs it.
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->text() == text) action->trigger();
        }
        // Triggering an action from code does not close the menu; without this, exec would not
        // return and the test would hang.
        menu->close();
    });
}

void RightClick(QWidget& widget) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, {20, 20}, widget.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

// In each test the model is declared before the view, so it is destroyed after it, as the view's
// destructor needs.
class LatencyChartViewTest : public QObject {
    Q_OBJECT

private slots:
    void ItSaysWhatItDrawsAndTheWheelMovesTheWindow() {
        CLatencyChartModel model;
        CLatencyChartView view(model, "Ping chart", nullptr);
        view.resize(400, 240);
        view.show();
        model.OnMonitorStart(IMonitorOutput::kPing);
        // Each tenth round is lost: 60 of 600, which leaves the 540 points expected below.
        for (int n = 1; n <= 600; ++n) model.OnRound(PingRound(n, n % 10 != 0));
        QCOMPARE(view.accessibleDescription(), QString("540 points, 60 gaps"));
        QVERIFY(model.Following());
        const std::int64_t span = model.To() - model.From();
        Wheel(view, {200, 100}, 120);  // in
        QVERIFY(model.To() - model.From() < span);
        Wheel(view, {200, 100}, 120, Qt::ShiftModifier);  // back in time
        QVERIFY(!model.Following());
        // Forty notches forward come to four window widths, more than the one notch back, so the
        // window reaches the newest sample and follows again.
        Wheel(view, {200, 100}, -120 * 40, Qt::ShiftModifier);  // forward past the newest
        QVERIFY(model.Following());
        // Hovering near the newest sample tells its time and round trip.
        Wheel(view, {200, 100}, 120 * 20);  // in as far as it goes: a few samples wide
        // The plot ends 8 pixels from the right edge, so 10 pixels in is still inside it, close to
        // the newest time.
        QTest::mouseMove(&view, QPoint(view.width() - 10, 100));
        // The tip depends on the mouse event being processed, so the check is repeated until it
        // shows or times out.
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QRegularExpression(R"(^\d\d:\d\d:\d\d\.\d{3}  (\d+\.\d ms|lost)$)")
                     .match(QToolTip::text())
                     .hasMatch(),
                 qPrintable(QToolTip::text()));
        QImage picture(view.size(), QImage::Format_ARGB32);
        view.render(&picture);
        QVERIFY(!picture.isNull());
    }

    void TheMenuSavesPngSvgAndCsvAndCopies() {
        CLatencyChartModel model;
        CLatencyChartView view(model, "TraceRoute chart", nullptr);
        view.resize(400, 260);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        model.OnMonitorStart(IMonitorOutput::kTrace);
        for (int n = 1; n <= 30; ++n) {
            // Each third round is lost, 10 of 30.
            CMonitorRound round = PingRound(n, n % 3 != 0);
            round.probes.front().hop = 1;
            round.probes.front().fromTarget = true;
            model.OnRound(round);
        }
        QCOMPARE(view.accessibleDescription(), QString("20 points, 10 gaps, hop 1"));
        QTemporaryDir folder;
        QString chosen;
        // The chooser reads the variable by reference, so each pass of the loop can set a new
        // path. It has to be reset before that variable goes out of scope.
        SetFileChooser([&](QWidget*, const CFileRequest&) { return chosen; });
        struct {
            const char* item;
            const char* name;
        } saves[] = {{"Save as &PNG...", "chart.png"},
                     {"Save as &SVG...", "chart.svg"},
                     {"Save Sa&mples as CSV...", "samples.csv"}};
        for (const auto& save : saves) {
            chosen = folder.filePath(save.name);
            ChooseInMenu(save.item);
            // Returns after the menu has closed, by which time the save has run and the file can
            // be looked for.
            RightClick(view);
            QVERIFY2(QFile::exists(chosen), save.name);
        }
        SetFileChooser(nullptr);
        QVERIFY(!QImage(folder.filePath("chart.png")).isNull());
        QSvgRenderer svg(folder.filePath("chart.svg"));
        QVERIFY(svg.isValid());
        QFile csv(folder.filePath("samples.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray text = csv.readAll();
        // Round 1 is the first line of data: one second after the start, 10 + 1 ms.
        QVERIFY(text.startsWith("Time,Round Trip (ms)\r\n2027-01-03T06:40:01.000Z,11.0\r\n"));
        QCOMPARE(text.count("lost"), 10);
        ChooseInMenu("&Copy");
        RightClick(view);
        // Copying and saving must give the same bytes, line ends included.
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), text);
    }
};

QTEST_MAIN(LatencyChartViewTest)
#include "latency_chart_view_test.moc"
