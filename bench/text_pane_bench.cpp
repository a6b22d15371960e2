// The text pane under a long answer: N MiB appended in pieces of 1 KiB, once as lines of 80
// characters and once as one line without a line end, on the window's own pane (offscreen).
// Prints both times and their ratio; a pane whose appends cost the text they add keeps the
// ratio near 1 whatever N.
//
//     QT_QPA_PLATFORM=offscreen text_pane_bench [MiB...]   (default: 1 4)
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/qt_outputs.h"

namespace {

double Seconds(std::size_t mebibytes, bool lineEnds) {
    CTextPaneView pane("bench");
    pane.resize(800, 400);
    pane.show();
    std::string piece(1024, 'x');
    if (lineEnds) {
        for (std::size_t at = 80; at < piece.size(); at += 81) piece[at] = '\n';
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < mebibytes * 1024; ++done) {
        pane.Append(piece);
        if (done % 64 == 0) QApplication::processEvents();
    }
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::printf("%8s %14s %14s %8s\n", "MiB", "lines (s)", "one line (s)", "ratio");
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {1, 4};
    for (const std::size_t mebibytes : sizes) {
        const double lines = Seconds(mebibytes, true);
        const double one = Seconds(mebibytes, false);
        std::printf("%8zu %14.2f %14.2f %8.1f\n", mebibytes, lines, one, one / lines);
        std::fflush(stdout);
    }
    return 0;
}
