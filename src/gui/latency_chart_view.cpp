/*
 * Draws a model's samples and turns mouse input into calls on that model. The view keeps no chart
 * data: Paint asks the model for the time window, the columns and the hop losses each time. The
 * wheel handler calls no update itself and relies on the model's Changed signal to reach
 * OnModelChanged, which schedules the repaint. Paint serves the screen, the PNG and the SVG, so a
 * change to it shows in each. Painting, zooming and hovering take their geometry from PlotArea and
 * must keep doing so, or the mouse and the picture drift apart.
 */
#include "gui/latency_chart_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gui/file_chooser.h"
#include "gui/qt_outputs.h"

namespace {

constexpr int kLeftMargin = 48;
constexpr int kBottomMargin = 20;
constexpr int kLossBarsHeight = 46;
const QColor kLossColour(0xd0, 0x30, 0x30);

// The value axis ends at a round number above the highest answer.
double AxisTop(double highestMs) {
    // A highest answer of 43 ms gives wanted 47.3 and step 10; 10 and 20 are too small, so the
    // axis ends at 50. The floor of 1.0 keeps an empty window from taking the logarithm of 0.
    const double wanted = std::max(highestMs * 1.1, 1.0);
    const double step = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (step * factor >= wanted) return step * factor;
    }
    // Catches a logarithm rounded so that no candidate reaches the wanted value.
    return step * 10;
}

QString TimeText(std::int64_t timeMs, bool withMs) {
    return QDateTime::fromMSecsSinceEpoch(timeMs).toString(withMs ? "HH:mm:ss.zzz" : "HH:mm:ss");
}

}  // namespace

CLatencyChartView::CLatencyChartView(CLatencyChartModel& model, const QString& accessibleName,
                                     QWidget* parent)
    : QWidget(parent), m_model(model) {
    setAccessibleName(accessibleName);
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setMinimumSize(200, 140);
    setFocusPolicy(Qt::ClickFocus);
    m_changed = m_model.Changed.Connect([this] { OnModelChanged(); });
    // The model may hold samples already, so the description is set without waiting for a change.
    OnModelChanged();
}

CLatencyChartView::~CLatencyChartView() {
    // The handler captures this view and the model lives on, so it must be taken out before the
    // view is gone.
    m_model.Changed.Disconnect(m_changed);
}

void CLatencyChartView::OnModelChanged() {
    // With no series to show the pointer is null and both counts read 0.
    const CSampleStore* shown = m_model.Shown();
    QString description = QString("%1 points, %2 gaps")
                              .arg(shown ? shown->Points() : 0)
                              .arg(shown ? shown->Lost() : 0);
    if (m_model.Kind() == IMonitorOutput::kTrace) {
        description += QString(", hop %1").arg(m_model.SelectedHop());
    }
    setAccessibleDescription(description);
    update();
}

QRect CLatencyChartView::PlotArea(const QRect& area) const {
    // A 400 by 240 widget leaves a plot of 344 by 212 for a ping; a trace gives up 46 more pixels
    // below, leaving 344 by 166.
    const int bars = m_model.Kind() == IMonitorOutput::kTrace ? kLossBarsHeight : 0;
    return area.adjusted(kLeftMargin, 8, -8, -kBottomMargin - bars);
}

void CLatencyChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, rect());
}

void CLatencyChartView::Paint(QPainter& painter, const QRect& area) const {
    const QPalette& colours = palette();
    painter.fillRect(area, colours.color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect plot = PlotArea(area);
    const double top = AxisTop(m_model.HighestInWindow());
    const QColor text = colours.color(QPalette::Text);
    const QColor grid = colours.color(QPalette::Mid);
    painter.setFont(font());
    // The value axis: four lines with their values in ms.
    for (int i = 0; i <= 4; ++i) {
        // QRect's bottom() is top() + height() - 1, so the line for i = 4 lies one pixel above the
        // plot's top. The curve uses the same formula in yOf, which keeps values and grid lines
        // aligned.
        const int y = plot.bottom() - plot.height() * i / 4;
        painter.setPen(QPen(grid, 1, i == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(text);
        painter.drawText(QRect(area.left(), y - 8, kLeftMargin - 4, 16),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(top * i / 4, 'g', 3));
    }
    painter.drawText(QRect(area.left(), plot.bottom() + 2, kLeftMargin - 4, kBottomMargin - 2),
                     Qt::AlignRight | Qt::AlignTop, "ms");
    painter.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), kBottomMargin - 2),
                     Qt::AlignLeft | Qt::AlignTop, TimeText(m_model.From(), false));
    painter.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), kBottomMargin - 2),
                     Qt::AlignRight | Qt::AlignTop, TimeText(m_model.To(), false));
    // The round trips: a column of pixels a slice, joined where the neighbour answered too.
    const auto columns = m_model.Columns(std::max(plot.width(), 1));
    // Height grows upwards from the bottom: 25 ms on an axis ending at 50 in a plot 212 high lies
    // 106 pixels above it.
    auto yOf = [&](double ms) {
        return plot.bottom() - int(std::lround(ms / top * plot.height()));
    };
    painter.setPen(QPen(colours.color(QPalette::Highlight), 1.5));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        const int x = plot.left() + int(i);
        // A slice can hold lost and answered requests together, and then gets both the mark and
        // the line. The saved state brings back the highlight pen for the line.
        if (column.lost) {
            painter.save();
            painter.setPen(QPen(kLossColour, 2));
            painter.drawLine(x, plot.bottom(), x, plot.bottom() - 6);
            painter.restore();
        }
        if (!column.answered) continue;
        painter.drawLine(x, yOf(column.lowMs), x, yOf(column.highMs));
        // Back to the last answered column, unless a lost request lies between.
        for (std::size_t j = i; j-- > 0;) {
            // If columns 4 and 7 are answered and 5 and 6 are empty, 4 is joined to 7; a loss in 5
            // or 6 leaves the gap open. Loss is tested first, so a column with both also ends the
            // search. Each run of empty columns is walked once at most, so the cost stays linear.
            if (columns[j].lost) break;
            if (!columns[j].answered) continue;
            // The join runs between the middles of the two ranges, since a column has no single
            // value.
            const double before = (columns[j].lowMs + columns[j].highMs) / 2;
            const double now = (column.lowMs + column.highMs) / 2;
            painter.drawLine(plot.left() + int(j), yOf(before), x, yOf(now));
            break;
        }
    }
    if (m_model.Kind() != IMonitorOutput::kTrace) return;
    // The loss of each hop, the chosen one in the highlight.
    const auto losses = m_model.HopLosses();
    // Also guards the division by the number of hops below.
    if (losses.empty()) return;
    const QRect bars(plot.left(), plot.bottom() + kBottomMargin, plot.width(), kLossBarsHeight - 4);
    // Twelve hops in 344 pixels get 28 each, of which 26 are painted and 2 separate the bars.
    const int width = std::max(bars.width() / int(losses.size()), 1);
    for (std::size_t i = 0; i < losses.size(); ++i) {
        const QRect slot(bars.left() + int(i) * width, bars.top(), width - 2, bars.height() - 14);
        // The slot is 28 pixels high (46 - 4 - 14), so a loss of 25% fills 7 of them, measured up
        // from the bottom.
        const int height = int(std::lround(slot.height() * losses[i].lossPercent / 100));
        painter.fillRect(slot, colours.color(QPalette::AlternateBase));
        painter.fillRect(QRect(slot.left(), slot.bottom() - height + 1, slot.width(), height),
                         losses[i].hop == m_model.SelectedHop() ? colours.color(QPalette::Highlight)
                                                                : kLossColour);
        painter.setPen(text);
        painter.drawText(
            QRect(slot.left(), slot.bottom() + 1, slot.width(), 13), Qt::AlignCenter,
            QString("%1: %2%").arg(losses[i].hop).arg(losses[i].lossPercent, 0, 'f', 1));
    }
}

void CLatencyChartView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const bool sideways = angle.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    // Qt reports 120 for one notch of a common wheel. The integer division turns 240 into 2 steps
    // and anything smaller than a notch into 0, which changes nothing.
    const int steps = (sideways ? (angle.x() != 0 ? angle.x() : angle.y()) : angle.y()) / 120;
    if (steps == 0) return;
    if (sideways) {
        // A positive step goes back in time, a tenth of the window per notch.
        m_model.Scroll(-0.1 * steps);
    } else {
        const QRect plot = PlotArea(rect());
        // The second argument is the mouse's place across the plot, 0 at the left edge and 1 at
        // the right. Over the axis labels it falls below 0.
        m_model.Zoom(steps,
                     double(event->position().x() - plot.left()) / std::max(plot.width(), 1));
    }
    event->accept();
}

void CLatencyChartView::mouseMoveEvent(QMouseEvent* event) {
    const QRect plot = PlotArea(rect());
    // Being inside the plot also means its width is not 0, which the divisions below need.
    if (!plot.contains(event->position().toPoint())) return QToolTip::hideText();
    const std::int64_t span = m_model.To() - m_model.From();
    const std::int64_t at =
        m_model.From() +
        std::int64_t(double(event->position().x() - plot.left()) / plot.width() * span);
    // Within a few pixels, or a second when zoomed in further than the samples lie apart.
    const auto sample = m_model.Nearest(at, std::max<std::int64_t>(span * 8 / plot.width(), 1000));
    if (!sample) return QToolTip::hideText();
    const QString value =
        sample->lost ? "lost" : QString("%1 ms").arg(sample->roundTripMs, 0, 'f', 1);
    QToolTip::showText(event->globalPosition().toPoint(),
                       TimeText(sample->timeMs, true) + "  " + value, this);
}

void CLatencyChartView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction("Save as &PNG...", this, [this] {
        const QString path = ChooseFile(
            this, {"Save Chart", "PNG Pictures (*.png)|*.png||", false, "Chart.png", "png", true});
        if (!path.isEmpty()) SavePng(path);
    });
    menu.addAction("Save as &SVG...", this, [this] {
        const QString path = ChooseFile(
            this, {"Save Chart", "SVG Pictures (*.svg)|*.svg||", false, "Chart.svg", "svg", true});
        if (!path.isEmpty()) SaveSvg(path);
    });
    menu.addAction("Save Sa&mples as CSV...", this, [this] {
        const QString path = ChooseFile(
            this, {"Save Samples", "CSV Files (*.csv)|*.csv||", false, "Samples.csv", "csv", true});
        if (!path.isEmpty()) SaveSamples(path);
    });
    menu.addAction("&Copy", this, [this] { CopySamples(); });
    // exec runs its own event loop and returns once the menu closes, so the menu on the stack
    // outlives the actions chosen from it.
    menu.exec(event->globalPos());
}

bool CLatencyChartView::SavePng(const QString& path) {
    // At a device pixel ratio of 2 a 400 by 240 view becomes an 800 by 480 image. Setting the
    // ratio on the image lets Paint go on working in widget coordinates.
    QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&image);
    Paint(painter, rect());
    // The painter must let go of the image before it is saved.
    painter.end();
    return image.save(path, "PNG");
}

bool CLatencyChartView::SaveSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size());
    svg.setViewBox(rect());
    svg.setTitle(accessibleName());
    QPainter painter;
    // Beginning fails when the generator cannot open its file for writing.
    if (!painter.begin(&svg)) return false;
    Paint(painter, rect());
    return painter.end();
}

bool CLatencyChartView::SaveSamples(const QString& path) const {
    QFile file(path);
    const std::string csv = m_model.SamplesCsv();
    // A partial write counts as a failure too, not just a file that won't open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(csv.data(), qint64(csv.size())) == qint64(csv.size());
}

void CLatencyChartView::CopySamples() const {
    QApplication::clipboard()->setText(ToQt(m_model.SamplesCsv()));
}
