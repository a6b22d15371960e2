/*
 * Turns the text of a mail program setting into a running process. SplitMailProgram separates the
 * program from its arguments, and StartMailClient has SplitArguments cut those into words and
 * spawns the program with them.
 */
#include "mail/mail_client.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "foundation/text_trim.h"

extern char** environ;

CMailClientCommand SplitMailProgram(std::string_view text) {
    text = SkipWhiteSpace(text);
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
        const std::size_t quote = text.find('"');
        // Without a closing quote the whole rest is the program, spaces included, and there are no
        // arguments.
        if (quote == std::string_view::npos) return {std::string(text), ""};
        return {std::string(text.substr(0, quote)),
                std::string(SkipWhiteSpace(text.substr(quote + 1)))};
    }
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return {std::string(text), ""};
    return {std::string(text.substr(0, space)),
            std::string(SkipWhiteSpace(text.substr(space + 1)))};
}

std::vector<std::string> SplitArguments(std::string_view arguments) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a word even if nothing follows inside it, so "" gives an empty word.
            // Quotes may also sit inside a word: a"b c"d becomes ab cd.
            inWord = true;
        } else if (IsWhiteSpace(c) && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

int StartMailClient(const CMailClientCommand& command) {
    if (command.program.empty()) return 0;
    std::vector<std::string> words = SplitArguments(command.arguments);
    words.insert(words.begin(), command.program);
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not change from here until the
    // spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, command.program.c_str(), nullptr, nullptr, argv.data(), environ);
    // The client outlives the request; its exit status is collected so that it leaves no zombie.
    if (error == 0) std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return error;
}
