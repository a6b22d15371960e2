#include "cli/cli_dial.h"

#include <gtest/gtest.h>

TEST(CliDialDocuments, EntriesAndResultsAsOneLineEach) {
    EXPECT_EQ(DialEntriesDocument(true, "", {{"Office", true}, {"My \"VPN\"", false}}),
              "{\"type\":\"dial-entries\",\"available\":true,\"notice\":\"\",\"entries\":["
              "{\"name\":\"Office\",\"active\":true},"
              "{\"name\":\"My \\\"VPN\\\"\",\"active\":false}]}\n");
    EXPECT_EQ(DialEntriesDocument(false, "Dial-up networking is not offered: x", {}),
              "{\"type\":\"dial-entries\",\"available\":false,"
              "\"notice\":\"Dial-up networking is not offered: x\",\"entries\":[]}\n");
    EXPECT_EQ(DialDocument("hang-up", "", true, ""),
              "{\"type\":\"hang-up\",\"entry\":\"\",\"done\":true,\"error\":\"\"}\n");
    EXPECT_EQ(DialDocument("dial", "Office", false, "The login to the server failed.\n"),
              "{\"type\":\"dial\",\"entry\":\"Office\",\"done\":false,"
              "\"error\":\"The login to the server failed.\\n\"}\n");
}
