/*
 * Works out how wide a column should be from the text in a list's first rows, sparing columns the
 * user sized; Width stores nothing and leaves applying it to the caller.
 */
#include "shell/column_fit.h"

#include <algorithm>

void CColumnFit::OnUserSized(int column) {
    if (column >= 0 && column < static_cast<int>(m_userSized.size())) {
        m_userSized[static_cast<std::size_t>(column)] = true;
    }
}

int CColumnFit::Width(int column, int row, int width, int textWidth) const {
    if (column < 0 || column >= static_cast<int>(m_userSized.size())) return width;
    if (m_userSized[static_cast<std::size_t>(column)] || row < 0 || row >= kFitRows) return width;
    return std::max(width, textWidth + kCellMargin);
}
