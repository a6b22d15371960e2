// In-memory outputs for tests and for the report texts: they keep what an
// engine wrote so that it can be read back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/outputs.h"

class CMemoryTextLine : public ITextLine {
public:
    void SetText(std::string_view text) override { m_history.emplace_back(text); }
    std::string Text() const { return m_history.empty() ? std::string() : m_history.back(); }
    const std::vector<std::string>& History() const { return m_history; }

private:
    std::vector<std::string> m_history;
};

class CMemoryList : public IListOutput {
public:
    void SetColumns(const std::vector<std::string>& headings) override { m_headings = headings; }
    int InsertRow(int index, std::string_view itemText) override;
    void SetCell(int row, int column, std::string_view text) override;
    std::string GetCell(int row, int column) const override;
    void SetCellValue(int row, int column, double value) override;
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    void DeleteAllRows() override {
        m_rows.clear();
        m_values.clear();
    }
    // Deletes one row; an index out of range is skipped.
    void DeleteRow(int row);

    const std::vector<std::string>& Headings() const { return m_headings; }
    const std::vector<std::string>& Row(int row) const { return m_rows.at(row); }
    // The value SetCellValue gave the cell of the row and column; none when it gave none.
    std::optional<double> CellValue(int row, std::size_t column) const;

private:
    bool HasCell(int row, int column) const {
        return row >= 0 && row < RowCount() && column >= 0 &&
               column < static_cast<int>(m_rows[static_cast<std::size_t>(row)].size());
    }

    std::vector<std::string> m_headings;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::vector<std::optional<double>>> m_values;  // per row, as m_rows
};

// Figures in the order first set (a figure set again keeps its place) and messages in order.
class CMemoryRunData : public IRunData {
public:
    void SetFigure(std::string_view name, double value) override;
    void AddMessage(std::span<const std::uint8_t> message) override {
        m_messages.emplace_back(message.begin(), message.end());
    }
    const std::vector<std::pair<std::string, double>>& Figures() const { return m_figures; }
    // The figure of that name; none when it was not set.
    std::optional<double> Figure(std::string_view name) const;
    const std::vector<std::vector<std::uint8_t>>& Messages() const { return m_messages; }

private:
    std::vector<std::pair<std::string, double>> m_figures;
    std::vector<std::vector<std::uint8_t>> m_messages;
};

// Keeps the pane's text within the bound of ITextPane.
class CMemoryTextPane : public ITextPane {
public:
    void Append(std::string_view text) override {
        m_text.append(text);
        BoundPaneText(m_text);
    }
    void Clear() override { m_text.clear(); }
    std::string Text() const override { return m_text; }

private:
    std::string m_text;
};
