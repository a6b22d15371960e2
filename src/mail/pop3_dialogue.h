// The POP3 dialogue of the mail checker without its socket: how the bytes received are cut into
// reply lines, and where each reply line leads. An account goes greeting, (STLS,) USER, PASS,
// STAT, QUIT; a reply other than "+OK" ends it, except that lines of a greeting before its
// "+OK" or "-" line are passed over.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "mail/stat_reply.h"

// The states of the dialogue: the reply awaited. 0 is none (no dialogue, or the TLS handshake).
enum EPop3State : int {
    kPop3Greeting = 1,
    kPop3UserSent = 2,
    kPop3PassSent = 3,
    kPop3StatSent = 4,
    kPop3QuitSent = 5,
    kPop3StlsSent = 6,
};

// The reply line at the front of the bytes received, taken from them with its LF; a line that
// never ends is taken whole once it holds lineLimit bytes. None while the line is incomplete.
std::optional<std::string> TakeReplyLine(std::string& received, std::size_t lineLimit);

struct CPop3Step {
    enum EAction {
        kPassOver,  // nothing to do: wait for the next line
        kFail,      // the account fails
        kSend,      // send the command, then await nextState's reply
        kStartTls,  // STLS was accepted: the handshake begins
        kDone,      // QUIT was answered: the account is done
    };
    EAction action = kPassOver;
    std::string command;
    int nextState = 0;
    CMailBoxTotals totals;  // what the STAT reply gave, with the QUIT that answers it
    std::string reason;     // kFail: a line for the log, when the reply's words say more
};

// Where a reply line leads in a state. stlsFirst: the account switches to TLS with STLS and has
// not yet done so.
CPop3Step NextPop3Step(int state, std::string_view line, bool stlsFirst,
                       const std::string& userName, const std::string& password);
