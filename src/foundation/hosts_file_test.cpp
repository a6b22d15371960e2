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

}  // namespace
