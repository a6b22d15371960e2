// CAnswerView: where a text pane's view stands while an answer comes in. A person reads an
// answer from its first line, so as the text grows the view moves down with it only as far as
// keeps the answer's first line at the top: a 7-line answer in a pane of 6 lines shows its
// first 6, and an answer appended under older ones (the pane is not emptied at each run) is
// brought up to the top. Once the person has scrolled the pane himself during the answer, the
// view stays where he put it. Lines count from 0; the view's place is its first shown line.
#pragma once

class CAnswerView {
public:
    // An answer begins at line `line` of the pane (0 for an emptied pane).
    void BeginAnswer(int line);
    // The pane has grown; it can show lines from 0 to lastTop at its top and shows from top
    // now. Returns where it is to show from.
    int Top(int top, int lastTop);

private:
    int m_answerLine = 0;
    int m_shownTop = -1;  // where the last Top put the view; -1: nowhere yet in this answer
    bool m_personScrolled = false;
};
