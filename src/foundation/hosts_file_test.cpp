#include "foundation/hosts_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "platform/test_support.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(HostsFile, HeaderAndOneLinePerNamedHost) {
    platform::CTempFolder folder("tarnwick-hosts-");
    const std::string path = folder.Path() + "/hosts.txt";
    {
        CHostsFile hosts;
        ASSERT_TRUE(hosts.Create(path));
        hosts.AddHost("10.61.10.5", "alpha.lan");
        hosts.AddHost("123.123.123.123", "a-name-longer-than-the-column.example");
        hosts.Close();
        EXPECT_FALSE(hosts.IsOpen());
    }
    const std::regex expected(
        "#\n# Hosts File \\(" + folder.Path() +
        "/hosts\\.txt\\)\n# Generated on [A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4} "
        "\\d\\d:\\d\\d:\\d\\d\n# By Tarnwick Version 2\\.5 beta 3\n#\n"
        "10\\.61\\.10\\.5" +
        std::string(15, ' ') + "alpha\\.lan\n" + "123\\.123\\.123\\.123" + std::string(10, ' ') +
        "a-name-longer-than-the-column\\.example\n");
    const std::string text = ReadFile(path);
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(HostsFile, AFileThatCannotBeCreatedIsReported) {
    platform::CTempFolder folder("tarnwick-hosts-");
    CHostsFile hosts;
    EXPECT_FALSE(hosts.Create(folder.Path() + "/no/such/folder/hosts"));
    EXPECT_FALSE(hosts.IsOpen());
    hosts.AddHost("10.0.0.1", "ignored");
}

}  // namespace
