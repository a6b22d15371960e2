// CLatencyChartView: the chart of a kept run's round trips over time, drawn with QPainter from
// a CLatencyChartModel (which it does not own and which outlives it). The plot shows each
// column of pixels as the lowest to highest answer in its time slice, joined to its neighbours,
// so a column without answers is a gap; a lost request is a mark on the time axis. A kept
// trace adds a bar of loss per hop under the plot, the chosen hop's drawn in the highlight.
// Colours come from the palette (the theme), the losses in red.
//
// The wheel zooms around the time under the mouse, Shift+wheel (or a sideways wheel) scrolls;
// hovering shows the nearest sample's time and round trip. The right button offers Save as
// PNG, Save as SVG (the same painting into QSvgGenerator), Save Samples (CSV) and Copy (the
// samples as CSV on the clipboard). The
// accessible description says what is drawn ("12 points, 3 gaps"), for assistive technology
// and the window's tests.
#pragma once

#include <QWidget>

#include "icmp/latency_chart_model.h"

class CLatencyChartView : public QWidget {
public:
    CLatencyChartView(CLatencyChartModel& model, const QString& accessibleName, QWidget* parent);
    ~CLatencyChartView() override;
    QSize sizeHint() const override { return {360, 220}; }

    // Paints the chart into a rectangle of any paint device (the widget, a picture, an SVG).
    void Paint(QPainter& painter, const QRect& area) const;
    bool SavePng(const QString& path);
    bool SaveSvg(const QString& path);
    // The samples of the shown series as CSV on the clipboard, or in a file.
    void CopySamples() const;
    bool SaveSamples(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRect PlotArea(const QRect& area) const;
    void OnModelChanged();

    CLatencyChartModel& m_model;
    int m_changed = 0;
};
