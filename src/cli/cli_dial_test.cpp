#include "cli/cli_dial.h"

#include <gtest/gtest.h>

#include "cli/command_document.h"

TEST(CliDialDocuments, EntriesAndResultsAsCommandDocuments) {
    EXPECT_EQ(DialEntriesBody(true, "", {{"Office", true}, {"My \"VPN\"", false}}),
              "\"available\":true,\"notice\":null,\"entries\":["
              "{\"name\":\"Office\",\"active\":true},"
              "{\"name\":\"My \\\"VPN\\\"\",\"active\":false}]");
    EXPECT_EQ(DialEntriesBody(false, "Dial-up networking is not offered: x", {}),
              "\"available\":false,"
              "\"notice\":\"Dial-up networking is not offered: x\",\"entries\":[]");
    EXPECT_EQ(DialBody("", true), "\"entry\":null,\"done\":true");
    const std::string failed =
        CommandDocument("dial", DialBody("Office", false),
                        {.text = "The login to the server failed.\n", .status = 1, .time = {}});
    EXPECT_EQ(failed.rfind("{\"type\":\"dial\",\"schema\":2,\"entry\":\"Office\",\"done\":false,"
                           "\"end\":{\"reason\":\"failed\",\"code\":0,"
                           "\"text\":\"The login to the server failed.\\n\"",
                           0),
              0u)
        << failed;
}
