/*
 * Reads and writes whole files in binary mode, so that line ends stay as they are, and splits,
 * converts and searches text in memory.
 */
#include "support/text_files.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Empty lines in between are kept, but a final "\n" adds none: "a\n\nb\n" gives "a", "" and
    // "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Terminal(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

int CountOf(const std::string& text, const std::string& what) {
    int count = 0;
    // Moving on by one character finds overlaps: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace testsupport
