#include "foundation/hosts_file.h"

#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace {

TEST(HostsFile, HeaderNamesTheFileTheTimeAndTheVersion) {
    platform::CScopedEnv tz("TZ", "UTC", true);
    EXPECT_EQ(CHostsFile::Header("C:\\hosts", 941292309),
              "#\n"
              "# Hosts File (C:\\hosts)\n"
              "# Generated on Saturday, October 30, 1999 14:05:09\n"
              "# By Tarnwick Version 2.5 beta 3\n"
              "#\n");
}

TEST(HostsFile, OneLinePerNamedAddress) {
    platform::CTempFolder folder("hostsfile");
    const std::string path = folder.Path() + "/hosts";
    CHostsFile file;
    ASSERT_TRUE(file.Create(path));
    file.AddHost("10.66.0.1", "alpha.test");
    file.AddHost("10.66.0.123456789012345678", "long");  // no padding for a long address
    file.Close();
    const std::string all = platform::ReadWholeFile(path);
    ASSERT_TRUE(all.starts_with("#\n# Hosts File (" + path + ")\n# Generated on ")) << all;
    EXPECT_TRUE(
        all.ends_with("# By Tarnwick Version 2.5 beta 3\n#\n"
                      "10.66.0.1                alpha.test\n"
                      "10.66.0.123456789012345678long\n"))
        << all;
    EXPECT_FALSE(file.Create(folder.Path() + "/missing/hosts"));
}

// A name server's name with a line end would write a line of its own into the file (a host
// entry for any name it likes), one with a blank an alias: such names are left out.
TEST(HostsFile, NamesWithBlanksOrControlCharactersAreLeftOut) {
    platform::CTempFolder folder("hostsfile");
    const std::string path = folder.Path() + "/hosts";
    CHostsFile file;
    ASSERT_TRUE(file.Create(path));
    for (const char* name : {"lf\n10.0.0.1 bank.example", "cr\rname", "two names", "tab\tname",
                             "esc\x1bname", "del\x7f", ""}) {
        file.AddHost("10.66.0.9", name);
    }
    file.AddHost("10.66.0.2", "caf\xe9.test");  // bytes above ASCII are no line break
    file.Close();
    EXPECT_TRUE(
        platform::ReadWholeFile(path).ends_with("#\n10.66.0.2                caf\xe9.test\n"))
        << platform::ReadWholeFile(path);
}

TEST(HostsFile, IPv6LinesInTheSameLayout) {
    const struct {
        const char* address;
        const char* line;
    } cases[] = {
        {"fd00:66::1", "fd00:66::1               alpha6.test\n"},
        {"fe80::1%eth0", "fe80::1%eth0             alpha6.test\n"},
        {"2001:db8:1234:5678::abc", "2001:db8:1234:5678::abc  alpha6.test\n"},     // 23
        {"2001:db8:1234:5678::abcd", "2001:db8:1234:5678::abcd alpha6.test\n"},    // 24
        {"2001:db8:1234:5678::a:bc", "2001:db8:1234:5678::a:bc alpha6.test\n"},    // 24
        {"2001:db8:1234:5678:9::abc", "2001:db8:1234:5678:9::abc alpha6.test\n"},  // 25
        {"2001:db8:1234:5678:9abc:def0:1234:5678",
         "2001:db8:1234:5678:9abc:def0:1234:5678 alpha6.test\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CHostsFile::Line(c.address, "alpha6.test"), c.line) << c.address;
    }
}

}  // namespace
