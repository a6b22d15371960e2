// The command-line front end as a user meets it, inside a namespace of its own.
#include "support/cli.h"

#include <gtest/gtest.h>

#include "support/netns.h"

using namespace testsupport;

namespace {

TEST(Cli, RunsForAnUnprivilegedUserInANamespace) {
    if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
    CNetns host("cli");
    ASSERT_TRUE(host.Ok());
    CCliFolders folders;
    CRunOptions options = host.Options();
    options.asNobody = true;
    CRunResult version = RunCli(folders, {"--version"}, options);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "2.5 beta 3\n");

    CRunResult unknown = RunCli(folders, {"Pong://host"}, options);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("names no function"), std::string::npos) << unknown.err;
    // The first start wrote the version into the settings, made by nobody.
    CRunResult settings = RunCommand({"cat", folders.Config() + "/Tarnwick.conf"});
    EXPECT_NE(settings.out.find("@=sz:2.5 beta 3"), std::string::npos) << settings.out;
}

}  // namespace

namespace {

TEST(Cli, AMailProfileThatDiffersOnlyInCaseIsRefused) {
    CCliFolders folders;
    CRunOptions options;
    options.input = "secret\n";
    CRunResult added = RunCli(folders, {"--add-mail-account", "Work", "pop.example.test", "110", "me"},
                              options);
    ASSERT_EQ(added.status, 0) << added.err;
    CRunResult again = RunCli(folders, {"--add-mail-account", "work", "other.example.test", "110",
                                        "you"},
                              options);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("\"Work\" differs from \"work\" only in letter case"),
              std::string::npos)
        << again.err;
    // The stored account is the first one still.
    CRunResult update = RunCli(folders, {"--add-mail-account", "Work", "pop2.example.test", "110",
                                         "me"},
                               options);
    EXPECT_EQ(update.status, 0) << update.err;
}

}  // namespace
