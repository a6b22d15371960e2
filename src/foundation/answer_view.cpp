#include "foundation/answer_view.h"

#include <algorithm>

void CAnswerView::BeginAnswer(int line) {
    m_answerLine = std::max(line, 0);
    m_shownTop = -1;
    m_personScrolled = false;
}

int CAnswerView::Top(int top, int lastTop) {
    if (m_shownTop >= 0 && top != m_shownTop) m_personScrolled = true;
    if (m_personScrolled) return top;
    m_shownTop = std::clamp(m_answerLine, 0, std::max(lastTop, 0));
    return m_shownTop;
}
