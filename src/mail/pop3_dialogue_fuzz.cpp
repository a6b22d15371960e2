// Fuzz target of the POP3 dialogue: the first byte chooses whether the account switches with
// STLS, the second the size of the reads; the rest is what the server sends. It is fed read by
// read and line by line as the mail checker feeds it (a reply that moves the dialogue on drops
// what else that read brought; an accepted STLS is taken as a handshake that succeeded).
// Checks: cutting lines loses and adds no byte; the commands go out in their order and only
// that order (STLS first when asked, then USER, PASS, STAT, QUIT), so the user name and password
// never go before the switch; an account fails only at a reply other than "+OK", and an "+OK"
// always moves it on; it is done only when QUIT is answered; a STAT count of 0 (however
// written) gives no bytes either.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mail/pop3_dialogue.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The STAT reply's count is 0 however written ("+OK 00 12"): then it has no bytes either.
bool ZeroCount(std::string_view line) {
    line.remove_prefix(3);
    line.remove_prefix(std::min(line.find_first_not_of(" \t\r\n"), line.size()));
    const std::size_t zeros = std::min(line.find_first_not_of('0'), line.size());
    return zeros > 0 && (zeros == line.size() || line[zeros] < '0' || line[zeros] > '9');
}

const std::string kUser = "joe";
const std::string kPassword = "secret";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool stls = (data[0] & 1) != 0;
    const std::size_t lineLimit = 1 + data[0] / 2;
    const std::size_t readSize = 1 + data[1] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::vector<std::string> expected = {"USER joe\r\n", "PASS secret\r\n", "STAT\r\n",
                                         "QUIT\r\n"};
    if (stls) expected.insert(expected.begin(), "STLS\r\n");
    std::vector<std::string> sent;
    bool tls = false, ended = false;
    int state = kPop3Greeting;
    std::string received;
    for (std::size_t at = 0; at < stream.size() && !ended; at += readSize) {
        received.append(stream.substr(at, readSize));
        for (;;) {
            const std::string before = received;
            const std::optional<std::string> line = TakeReplyLine(received, lineLimit);
            if (!line) break;
            Check(*line + received == before);
            Check(line->find('\n') == (line->ends_with('\n') ? line->size() - 1 : std::string::npos));
            Check(line->ends_with('\n') || line->size() >= lineLimit);
            const CPop3Step step = NextPop3Step(state, *line, stls && !tls, kUser, kPassword);
            const bool ok = line->starts_with("+OK");
            switch (step.action) {
                case CPop3Step::kPassOver:
                    Check(!ok || *line == "\r\n");
                    continue;
                case CPop3Step::kFail:
                    Check(!ok || (state == kPop3StatSent && !step.reason.empty()));
                    ended = true;
                    break;
                case CPop3Step::kSend:
                    Check(ok);
                    if (state == kPop3StatSent && ZeroCount(*line)) {
                        Check(step.totals == CMailBoxTotals{});
                    }
                    sent.push_back(step.command);
                    state = step.nextState;
                    break;
                case CPop3Step::kStartTls:
                    Check(ok && state == kPop3StlsSent && !tls);
                    tls = true;
                    sent.push_back("USER " + kUser + "\r\n");  // after the handshake
                    state = kPop3UserSent;
                    break;
                case CPop3Step::kDone:
                    Check(ok && sent.size() == expected.size());
                    ended = true;
                    break;
            }
            Check(sent.size() <= expected.size());
            Check(std::equal(sent.begin(), sent.end(), expected.begin()));
            received.clear();
            break;
        }
    }
    return 0;
}
