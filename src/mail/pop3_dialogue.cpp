#include "mail/pop3_dialogue.h"

namespace {

CPop3Step Step(CPop3Step::EAction action, std::string command = {}, int nextState = 0) {
    CPop3Step step;
    step.action = action;
    step.command = std::move(command);
    step.nextState = nextState;
    return step;
}

}  // namespace

std::optional<std::string> TakeReplyLine(std::string& received, std::size_t lineLimit) {
    std::size_t end = received.find('\n');
    if (end == std::string::npos && received.size() < lineLimit) return std::nullopt;
    end = end == std::string::npos ? received.size() : end + 1;
    std::string line = received.substr(0, end);
    received.erase(0, end);
    return line;
}

CPop3Step NextPop3Step(int state, std::string_view line, bool stlsFirst,
                       const std::string& userName, const std::string& password) {
    const auto send = [](std::string command, int nextState) {
        return Step(CPop3Step::kSend, std::move(command), nextState);
    };
    if (line == "\r\n") return {};
    if (state == kPop3Greeting && !line.starts_with('+') && !line.starts_with('-')) return {};
    if (!line.starts_with("+OK")) return Step(CPop3Step::kFail);
    switch (state) {
        case kPop3Greeting:
            if (stlsFirst) return send("STLS\r\n", kPop3StlsSent);
            return send("USER " + userName + "\r\n", kPop3UserSent);
        case kPop3StlsSent:
            return Step(CPop3Step::kStartTls);
        case kPop3UserSent:
            return send("PASS " + password + "\r\n", kPop3PassSent);
        case kPop3PassSent:
            return send("STAT\r\n", kPop3StatSent);
        case kPop3StatSent: {
            CPop3Step step = send("QUIT\r\n", kPop3QuitSent);
            if (!ReadStatReply(line, step.totals)) {
                step = Step(CPop3Step::kFail);
                step.reason = "The STAT reply holds no message count";
            }
            return step;
        }
        case kPop3QuitSent:
            return Step(CPop3Step::kDone);
        default:
            return {};
    }
}
