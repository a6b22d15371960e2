#include "shell/list_order.h"

void CListOrder::SetColumns(const std::vector<std::string>& headings) {
    m_kinds.clear();
    for (const std::string& heading : headings) m_kinds.push_back(ColumnKindOf(heading));
    m_column = -1;
    m_descending = false;
}

void CListOrder::OnHeadingClicked(int column) {
    if (column < 0 || column >= static_cast<int>(m_kinds.size())) return;
    if (column != m_column) {
        m_column = column;
        m_descending = false;
    } else if (!m_descending) {
        m_descending = true;
    } else {
        m_column = -1;
        m_descending = false;
    }
}

bool CListOrder::Before(std::string_view cellA, int runA, std::string_view cellB, int runB) const {
    if (m_column >= 0) {
        const int order = CompareCells(m_kinds[static_cast<std::size_t>(m_column)], cellA, cellB);
        if (order != 0) return m_descending ? order > 0 : order < 0;
    }
    return runA < runB;
}
