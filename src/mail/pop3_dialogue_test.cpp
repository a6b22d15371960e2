#include "mail/pop3_dialogue.h"

#include <gtest/gtest.h>

namespace {

TEST(Pop3Dialogue, ReplyLinesEndAtTheirLineFeedOrAtTheLimit) {
    std::string received = "+OK a\r\n+OK b";
    EXPECT_EQ(TakeReplyLine(received, 1000), "+OK a\r\n");
    EXPECT_EQ(TakeReplyLine(received, 1000), std::nullopt);
    EXPECT_EQ(received, "+OK b");
    EXPECT_EQ(TakeReplyLine(received, 5), "+OK b");
    EXPECT_EQ(received, "");
}

TEST(Pop3Dialogue, EachReplyLeadsToTheNextStep) {
    struct SCase {
        int state;
        const char* line;
        bool stlsFirst;
        CPop3Step::EAction action;
        const char* command;
        int nextState;
    };
    const SCase cases[] = {
        {kPop3Greeting, "+OK ready\r\n", false, CPop3Step::kSend, "USER joe\r\n", kPop3UserSent},
        {kPop3Greeting, "+OK ready\r\n", true, CPop3Step::kSend, "STLS\r\n", kPop3StlsSent},
        {kPop3Greeting, "welcome\r\n", false, CPop3Step::kPassOver, "", 0},
        {kPop3Greeting, "-ERR busy\r\n", false, CPop3Step::kFail, "", 0},
        {kPop3StlsSent, "+OK begin TLS\r\n", true, CPop3Step::kStartTls, "", 0},
        {kPop3StlsSent, "-ERR no TLS\r\n", true, CPop3Step::kFail, "", 0},
        {kPop3UserSent, "+OK\r\n", false, CPop3Step::kSend, "PASS pw\r\n", kPop3PassSent},
        {kPop3PassSent, "+OK in\r\n", false, CPop3Step::kSend, "STAT\r\n", kPop3StatSent},
        {kPop3PassSent, "welcome\r\n", false, CPop3Step::kFail, "", 0},
        {kPop3StatSent, "+OK 3 4500\r\n", false, CPop3Step::kSend, "QUIT\r\n", kPop3QuitSent},
        {kPop3StatSent, "+OK many\r\n", false, CPop3Step::kFail, "", 0},
        {kPop3QuitSent, "+OK bye\r\n", false, CPop3Step::kDone, "", 0},
        {kPop3QuitSent, "\r\n", false, CPop3Step::kPassOver, "", 0},
        {0, "+OK late\r\n", false, CPop3Step::kPassOver, "", 0},
    };
    for (const SCase& c : cases) {
        const CPop3Step step = NextPop3Step(c.state, c.line, c.stlsFirst, "joe", "pw");
        EXPECT_EQ(step.action, c.action) << c.state << " " << c.line;
        EXPECT_EQ(step.command, c.command) << c.state << " " << c.line;
        EXPECT_EQ(step.nextState, c.nextState) << c.state << " " << c.line;
    }
    EXPECT_EQ(NextPop3Step(kPop3StatSent, "+OK 3 4500\r\n", false, "joe", "pw").totals,
              (CMailBoxTotals{3, 4500}));
}

}  // namespace
