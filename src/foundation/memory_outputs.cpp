#include "foundation/memory_outputs.h"

#include <algorithm>

int CMemoryList::Column(std::string_view heading) const {
    auto it = std::find(m_headings.begin(), m_headings.end(), heading);
    return it == m_headings.end() ? -1 : static_cast<int>(it - m_headings.begin());
}

int CMemoryList::InsertRow(int index, std::string_view itemText) {
    index = std::clamp(index, 0, RowCount());
    std::vector<std::string> row(std::max<std::size_t>(m_headings.size(), 1));
    row[0] = std::string(itemText);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    return index;
}

void CMemoryList::DeleteRow(int row) {
    if (row >= 0 && row < RowCount()) m_rows.erase(m_rows.begin() + row);
}

void CMemoryList::SetCell(int row, std::string_view heading, std::string_view text) {
    int column = Column(heading);
    if (row < 0 || row >= RowCount() || column < 0) return;
    m_rows[row][column] = std::string(text);
}

std::string CMemoryList::GetCell(int row, std::string_view heading) const {
    int column = Column(heading);
    if (row < 0 || row >= RowCount() || column < 0) return {};
    return m_rows[row][column];
}
