#include "foundation/memory_outputs.h"

#include <algorithm>

int CMemoryList::InsertRow(int index, std::string_view itemText) {
    index = std::clamp(index, 0, RowCount());
    std::vector<std::string> row(std::max<std::size_t>(m_headings.size(), 1));
    row[0] = std::string(itemText);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    m_values.emplace(m_values.begin() + index);
    return index;
}

void CMemoryList::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    m_rows.erase(m_rows.begin() + row);
    m_values.erase(m_values.begin() + row);
}

void CMemoryList::SetCell(int row, int column, std::string_view text) {
    if (!HasCell(row, column)) return;
    m_rows[row][column] = std::string(text);
}

void CMemoryList::SetCellValue(int row, int column, double value) {
    if (!HasCell(row, column)) return;
    std::vector<std::optional<double>>& values = m_values[row];
    if (values.size() <= static_cast<std::size_t>(column)) values.resize(column + 1);
    values[column] = value;
}

std::optional<double> CMemoryList::CellValue(int row, std::size_t column) const {
    if (row < 0 || row >= RowCount() || column >= m_values[row].size()) return std::nullopt;
    return m_values[row][column];
}

void CMemoryRunData::SetFigure(std::string_view name, double value) {
    for (auto& [known, figure] : m_figures) {
        if (known == name) {
            figure = value;
            return;
        }
    }
    m_figures.emplace_back(std::string(name), value);
}

std::optional<double> CMemoryRunData::Figure(std::string_view name) const {
    for (const auto& [known, figure] : m_figures) {
        if (known == name) return figure;
    }
    return std::nullopt;
}

std::string CMemoryList::GetCell(int row, int column) const {
    if (!HasCell(row, column)) return {};
    return m_rows[row][column];
}
