/*
 * Checks how a program text is split, how its arguments become words, and that a program really
 * starts with them. The first two tests are tables of texts and expected results; the last one
 * runs touch and looks for its file.
 */
#include "mail/mail_client.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/test_support.h"

namespace {

// An unclosed quote and an unquoted path with a space are in the table on purpose: their results
// are rules that callers see.
TEST(MailClientTest, ProgramTextSplit) {
    struct {
        const char* text;
        CMailClientCommand expected;
    } cases[] = {
        {"", {"", ""}},
        {"   ", {"", ""}},
        {"mutt", {"mutt", ""}},
        {"  mutt -y", {"mutt", "-y"}},
        {"mutt   -f  box", {"mutt", "-f  box"}},
        {"\"/opt/My Mail/client\" -x", {"/opt/My Mail/client", "-x"}},
        {"\"/opt/My Mail/client\"", {"/opt/My Mail/client", ""}},
        {"\"/opt/unclosed path -x", {"/opt/unclosed path -x", ""}},
        {"/opt/My Mail/client", {"/opt/My", "Mail/client"}},  // unquoted: split at the space
        {"\"\" -x", {"", "-x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitMailProgram(c.text), c.expected) << c.text;
}

TEST(MailClientTest, ArgumentWords) {
    struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {}},
        {"-f  box\t-y", {"-f", "box", "-y"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"$HOME;rm `x` | y", {"$HOME;rm", "`x`", "|", "y"}},  // no shell: kept as typed
    };
    for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.text), c.expected) << c.text;
}

TEST(MailClientTest, StartsTheProgramWithItsArgumentsAndNoShell) {
    platform::CTempFolder folder("tarnwick-mailclient-");
    // A shell would split this name at the semicolon and expand $HOME, so the file appears only if
    // the name arrives untouched.
    const std::string target = folder.Path() + "/a file;$HOME";
    const CMailClientCommand command = SplitMailProgram("touch \"" + target + "\"");
    ASSERT_EQ(StartMailClient(command), 0);
    int status = 0;
    // Waits until no child is left, whether this loop or StartMailClient's own thread collects it;
    // only then is the file certain to be there.
    while (wait(&status) > 0) {
    }
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_NE(StartMailClient({"/nonexistent/mail-client", ""}), 0);
    EXPECT_EQ(StartMailClient({"", "-x"}), 0);
}

}  // namespace
