/*
 * Passes a change of row in the list on to the chart model as a hop number.
 */
#include "gui/latency_chart_pane.h"

#include <QVBoxLayout>

#include "foundation/result_columns.h"
#include "gui/qt_outputs.h"

CLatencyChartPane::CLatencyChartPane(CListView& list, const QString& name, QWidget* parent)
    : QWidget(parent), m_list(list), m_view(new CLatencyChartView(m_model, name + " chart", this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(&m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnRowChosen(); });
    hide();
}

// The view goes first: it is bound to the model, which goes with this object's members.
CLatencyChartPane::~CLatencyChartPane() {
    delete m_view;
}

void CLatencyChartPane::OnRowChosen() {
    if (m_model.Kind() != IMonitorOutput::kTrace) return;
    // If rows 3 to 5 hold "2", "" and "", choosing row 5 walks up to row 3 and selects hop 2. A
    // negative row skips the loop and leaves the hop as it was.
    for (int row = m_list.SelectedRow(); row >= 0; --row) {
        const std::string hop = m_list.GetCell(row, kHopNumber);
        if (!hop.empty()) return m_model.SelectHop(std::atoi(hop.c_str()));
    }
}
