#include "foundation/answer_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each step: the pane can show from 0 to lastTop, and stands at top (-1: where the last step
// put it); the view is to show from `shown`.
struct CStep {
    int top, lastTop, shown;
};

TEST(AnswerView, TheAnswerIsShownFromItsFirstLine) {
    struct CCase {
        const char* what;
        int answerLine;
        std::vector<CStep> steps;
    };
    const CCase cases[] = {
        {"a short answer never scrolls", 0, {{0, 0, 0}, {-1, 0, 0}}},
        {"seven lines in a pane of six keep the first", 0, {{0, 0, 0}, {-1, 1, 0}, {-1, 1, 0}}},
        {"a long answer keeps its first line at the top", 0, {{0, 10, 0}, {-1, 200, 0}}},
        {"an answer under older ones moves up as it grows", 40,
         {{30, 35, 35}, {-1, 38, 38}, {-1, 45, 40}, {-1, 90, 40}}},
        {"an answer under older ones never goes past its first line", 40, {{0, 100, 40}}},
        {"a person who scrolled keeps his place", 0, {{0, 5, 0}, {3, 9, 3}, {3, 20, 3}}},
        {"a person who scrolled down keeps his place", 10, {{0, 20, 10}, {15, 30, 15}}},
    };
    for (const CCase& c : cases) {
        CAnswerView view;
        view.BeginAnswer(c.answerLine);
        int top = 0;
        for (const CStep& step : c.steps) {
            top = view.Top(step.top < 0 ? top : step.top, step.lastTop);
            EXPECT_EQ(top, step.shown) << c.what;
        }
    }
}

// A new answer follows the rule again, whatever the person did during the last one.
TEST(AnswerView, ANewAnswerStartsAfresh) {
    CAnswerView view;
    view.BeginAnswer(0);
    EXPECT_EQ(view.Top(0, 10), 0);
    EXPECT_EQ(view.Top(7, 12), 7);
    view.BeginAnswer(30);
    EXPECT_EQ(view.Top(7, 40), 30);
}

}  // namespace
