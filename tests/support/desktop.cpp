/*
 * Brings up an X server and then a window manager in a namespace, and runs X clients against them.
 * The display name links the steps: it is read from the server's output, passed to each client
 * through Options, and left empty when either start fails, which is what Ok reports.
 */
#include "support/desktop.h"

#include <cctype>

#include "support/text_files.h"

namespace testsupport {

namespace {

// The display number Xvfb wrote on its own line; "" while there is none.
std::string DisplayNumber(const std::string& output) {
    for (const std::string& line : Lines(output)) {
        // Only a line made wholly of digits counts, so other messages in the same output are
        // passed over: "99" is taken, "99 clients" is not.
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
            line.find_first_not_of("0123456789") == std::string::npos)
            return line;
    }
    return "";
}

}  // namespace

CDesktop::CDesktop(const CNetns& netns, const std::string& folder) : m_netns(netns) {
    const std::string log = folder + "/xvfb.out";
    // With -displayfd Xvfb picks a free display number itself and writes it to descriptor 1, its
    // standard output, so the number is known only from the log.
    m_server = std::make_unique<CBackground>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"},
        netns.Options(), log);
    std::string number;
    if (!WaitFor([&] { return !(number = DisplayNumber(ReadFile(log))).empty(); })) return;
    m_display = ":" + number;
    // Options reads m_display, so the display must be set before this start.
    m_windowManager = std::make_unique<CBackground>(
        std::vector<std::string>{"openbox", "--sm-disable"}, Options(), folder + "/openbox.out");
    // The window manager is up once it has taken the screen's "supporting" window.
    if (!WaitFor([&] {
            return RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, Options())
                       .out.find("window id") != std::string::npos;
        }))
        m_display.clear();
}

CRunOptions CDesktop::Options(const std::vector<std::string>& env) const {
    CRunOptions options = m_netns.Options();
    options.env = {"DISPLAY=" + m_display};
    // The caller's settings follow DISPLAY and are added to it, not put in its place.
    options.env.insert(options.env.end(), env.begin(), env.end());
    return options;
}

std::string CDesktop::Xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    CRunOptions options = Options();
    options.timeout = std::chrono::seconds(15);
    const CRunResult run = RunCommand(argv, options);
    return run.status == 0 ? run.out : "";
}

bool CDesktop::Screenshot(const std::string& path) const {
    return RunCommand({"import", "-window", "root", path}, Options()).status == 0;
}

}  // namespace testsupport
