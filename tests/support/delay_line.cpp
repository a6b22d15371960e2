/*
 * Runs the delay line program in the router's namespace and follows it through its log, which
 * first shows that it is ready and later which packets it lost.
 */
#include "support/delay_line.h"

#include <sstream>

#include "support/text_files.h"

namespace testsupport {

std::string LinkArgument(const CLinkShape& link) {
    std::ostringstream argument;
    argument << link.to << ':' << link.delayMs << ':' << link.jitterPercent << ':'
             << link.lossPercent;
    return argument.str();
}

CDelayLine::CDelayLine(const CNetns& router, const std::vector<CLinkShape>& links,
                       const std::string& logFolder, unsigned seed) {
    std::vector<std::string> argv = {TARNWICK_DELAY_LINE, "--seed", std::to_string(seed), "tdline"};
    for (const CLinkShape& link : links) argv.push_back(LinkArgument(link));
    m_log = logFolder + "/delay-line-" + router.Name() + ".log";
    m_program = std::make_unique<CBackground>(argv, router.Options(), m_log);
    // The wait also ends when the program exits, so the checks after it must tell a ready line
    // from a dead one.
    m_ok = WaitFor([&] { return ReadFile(m_log).find("ready") == 0 || !m_program->Running(); }) &&
           m_program->Running() && ReadFile(m_log).find("ready") == 0;
}

int CDelayLine::Lost(const std::string& address) const {
    int lost = 0;
    for (const std::string& line : Lines(ReadFile(m_log))) {
        lost += line.rfind("lost " + address + " ", 0) == 0;
    }
    return lost;
}

}  // namespace testsupport
