/*
 * Tests ParseCliOptions on argument lists written in place, without a program name, since the
 * parser expects none. Accepted lists are judged by the fields they set, refused ones by the empty
 * result and the presence of a message, whose wording is left open. Nothing is run and no file is
 * opened, so paths and hosts here are mere text.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include "appdb/tarnwick_db.h"

namespace {

// Three words lie scattered between the options: the string's start, "-" and its end. They have to
// come out in their order with one blank between them, the blank inside the last one kept.
TEST(CliOptions, OptionsAnywhereAndTheParameterStringJoinedByBlanks) {
    std::string error;
    auto options =
        ParseCliOptions({"--config-dir", "/c", "--data-dir", "/d", "--log-files", "no",
                         "NetScanner://127.0.0.1", "--trace-files", "-", "--verbose",
                         "127.0.0.3?Port Range=1", "--report", "r.txt", "--defaults"},
                        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->configDir, "/c");
    EXPECT_EQ(options->dataDir, "/d");
    EXPECT_EQ(options->logFiles, false);
    // The "-" after --trace-files is neither yes nor no, so the option means yes and the "-" goes
    // to the string.
    EXPECT_EQ(options->traceFiles, true);
    EXPECT_TRUE(options->verbose);
    EXPECT_EQ(options->reportFile, "r.txt");
    EXPECT_TRUE(options->defaults);
    EXPECT_EQ(options->parameters, "NetScanner://127.0.0.1 - 127.0.0.3?Port Range=1");
}

// Covers missing values, unknown words and options, and combinations. The list with "tls" carries
// a complete account, so that the word alone is at fault. "--hang-up --dial-entries" fails because
// the second is not taken as an entry, which leaves two commands.
TEST(CliOptions, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"--log-files"},
        {"--log-files", "maybe"},
        {"--config-dir"},
        {"--report", ""},
        {"--bogus", "Ping://me"},
        {"--mail-security", "tls", "--add-mail-account", "p", "h", "110", "u"},
        {"--add-mail-account", "p", "h", "110", "u", "--mail-security"},
        {"--mail-security", "stls", "--check-mail"},
        {"--format"},
        {"--format", "xml", "Ping://me"},
        {"--format", "JSON", "Ping://me"},
        {"--dial"},
        {"--dial", "Office", "Ping://me"},
        {"--hang-up", "--dial-entries"},
    };
    for (const auto& arguments : cases) {
        // A fresh string for each case, so a message from the one before can't satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ParseCliOptions(arguments, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CliOptions, HangUpTakesTheNextWordUnlessItIsAnOption) {
    // Can be shared by the four calls because each one succeeds and leaves it empty.
    std::string error;
    EXPECT_EQ(ParseCliOptions({"--hang-up", "Office"}, error)->hangUp, "Office");
    EXPECT_EQ(ParseCliOptions({"--hang-up", "--verbose"}, error)->hangUp, "");
    // A blank inside one argument is part of the entry's name.
    EXPECT_EQ(ParseCliOptions({"--dial", "My VPN"}, error)->dial, "My VPN");
    EXPECT_TRUE(ParseCliOptions({"--dial-entries"}, error)->dialEntries);
}

// Uses port 110 for all three words, which shows that the parser stores the word without comparing
// it with the port.
TEST(CliOptions, MailSecurityWords) {
    for (const auto& [word, security] :
         {std::pair{"plain", kMailPlain}, {"pop3s", kMailPop3s}, {"stls", kMailStls}}) {
        std::string error;
        auto options = ParseCliOptions(
            {"--add-mail-account", "p", "h", "110", "u", "--mail-security", word}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->mailSecurity, security) << word;
    }
    // Without the option the field stays empty even for port 995; AddMailAccount in cli_mail.cpp
    // then chooses kMailPop3s.
    std::string error;
    EXPECT_EQ(ParseCliOptions({"--add-mail-account", "p", "h", "995", "u"}, error)->mailSecurity,
              std::nullopt);  // the port decides
}

TEST(CliOptions, FormatWords) {
    for (const auto& [word, format] :
         {std::pair{"text", ECliFormat::kText}, {"json", ECliFormat::kJson},
          {"jsonl", ECliFormat::kJsonLines}, {"csv", ECliFormat::kCsv}}) {
        std::string error;
        auto options = ParseCliOptions({"--format", word, "Ping://me"}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->format, format) << word;
    }
    // No default is filled in by the parser, so a caller can tell an absent option from "--format
    // text".
    std::string error;
    EXPECT_EQ(ParseCliOptions({"Ping://me"}, error)->format, std::nullopt);
}

// Here "no" is used up as the answer, and "--help" behind the separator has to join the string
// without setting the help flag.
TEST(CliOptions, TraceFilesTakesAnOptionalAnswerAndDoubleDashEndsOptions) {
    std::string error;
    auto options = ParseCliOptions({"Finger://h", "--trace-files", "no", "--", "--help"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->traceFiles, false);
    EXPECT_FALSE(options->help);
    EXPECT_EQ(options->parameters, "Finger://h --help");
}

}  // namespace
