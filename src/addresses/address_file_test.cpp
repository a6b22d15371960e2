/*
 * Tests the rule for one line with tables of lines, one for dotted and one for IPv6 addresses, and
 * then the walk through real files in a temporary folder. In the tables a null address means that
 * the line must give none; otherwise the text of the address found is compared, so its normal form
 * is tested too.
 */
#include "addresses/address_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/test_support.h"

namespace {

TEST(AddressFile, HostAddressOfLineTakesTheFirstDottedAddress) {
    struct Case {
        const char* line;
        const char* address;  // nullptr: the line has none
    };
    const Case cases[] = {
        {"192.168.1.7 pc7 # office", "192.168.1.7"},
        {"  \t10.0.0.1\tname", "10.0.0.1"},
        {"10.0.0.2\r", "10.0.0.2"},
        {"name 10.0.0.3 10.0.0.4", "10.0.0.3"},
        {"10.0.0.5#comment", "10.0.0.5"},
        {"10.1", "10.0.0.1"},
        {"localhost", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"# 10.0.0.6", nullptr},
        {"  #10.0.0.7", nullptr},
        {"name # 10.0.0.8", nullptr},
        {"10.0.0.9x other", nullptr},
        {"0x0A000001 name", nullptr},
        {"10.0.0.256", nullptr},
        {"...", nullptr},
        {"255.255.255.255", nullptr},
        {"1.2.3.4.5 6.7.8.9", "6.7.8.9"},
        {"10.0.0.300 bad 10.0.0.4", "10.0.0.4"},  // a token that does not convert is skipped
        {"host#10.0.0.6", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<platform::CSocketAddress> address =
            CAddressFile::HostAddressOfLine(c.line);
        if (c.address == nullptr) {
            EXPECT_FALSE(address) << c.line;
        } else {
            // ASSERT leaves the test here when there is no address, because the next line
            // dereferences it.
            ASSERT_TRUE(address) << c.line;
            EXPECT_EQ(address->Text(), c.address) << c.line;
        }
    }
}

TEST(AddressFile, HostAddressOfLineTakesIPv6AddressesBesideTheDottedOnes) {
    struct Case {
        const char* line;
        const char* address;  // nullptr: the line has none
    };
    // The expected text is the shortest form in lower case: "FD00:66:0:0:0:0:0:2" comes back as
    // "fd00:66::2". "fd00:::1" has only allowed characters but does not convert, so the search
    // goes on to "fd00::4", while "fd00::6/64" already fails on its slash.
    const Case cases[] = {
        {"::1 localhost ip6-localhost", "::1"},
        {"fd00:66::1\talpha6 # lab", "fd00:66::1"},
        {"FD00:66:0:0:0:0:0:2 beta6", "fd00:66::2"},
        {"fe80::1%lo router", "fe80::1%lo"},
        {"::ffff:10.0.0.1 mapped", "::ffff:10.0.0.1"},
        {"name fd00::3 10.0.0.3", "fd00::3"},  // the first address token, either family
        {"name 10.0.0.3 fd00::3", "10.0.0.3"},
        {"fd00:::1 bad fd00::4", "fd00::4"},
        {"[fd00::5] bracketed", nullptr},
        {"fd00::6/64 prefix", nullptr},
        {"fd00::7x", nullptr},
        {"host:name", nullptr},
        {"# fd00::8", nullptr},
        {"ff02::1#comment", "ff02::1"},
        {"fd00::9\r", "fd00::9"},
    };
    for (const Case& c : cases) {
        const std::optional<platform::CSocketAddress> address =
            CAddressFile::HostAddressOfLine(c.line);
        if (c.address == nullptr) {
            EXPECT_FALSE(address) << c.line;
        } else {
            ASSERT_TRUE(address) << c.line;
            EXPECT_EQ(address->Text(), c.address) << c.line;
        }
    }
}

TEST(AddressFile, AMixedFileGivesBothFamiliesInOrder) {
    platform::CTempFolder folder("tarnwick-address-");
    const std::string path = folder.Path() + "/hosts";
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // written out and the file closed before Open reads it.
    std::ofstream(path) << "127.0.0.1 localhost\n::1 localhost6\n# fd00::1\n"
                           "fd00:66::1 alpha6\n10.66.0.1 alpha\nfe80::1%lo link\n";
    CAddressFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<std::string> all;
    while (const auto address = file.NextHostAddress()) all.push_back(address->Text());
    EXPECT_EQ(all, (std::vector<std::string>{"127.0.0.1", "::1", "fd00:66::1", "10.66.0.1",
                                             "fe80::1%lo"}));
}

TEST(AddressFile, WalksTheLinesThatHaveAnAddress) {
    platform::CTempFolder folder("tarnwick-address-");
    const std::string path = folder.Path() + "/hosts";
    // The last line has no line end on purpose: its address must still be found.
    std::ofstream(path) << "# addresses\n\n192.168.1.7 pc7 # office\nlocalhost\n10.0.0.1";
    CAddressFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.NextHostAddress()->Text(), "192.168.1.7");
    // This one call has to pass over "localhost", a line without an address, to reach the last
    // line.
    EXPECT_EQ(file.NextHostAddress()->Text(), "10.0.0.1");
    EXPECT_FALSE(file.NextHostAddress());
    // Asked again after the end, the walk must still give none rather than start over.
    EXPECT_FALSE(file.NextHostAddress());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.NextHostAddress());
    // The same object is used again after Close, and a failed Open must report false for a missing
    // path as well as for a folder.
    EXPECT_FALSE(file.Open(folder.Path() + "/missing"));
    EXPECT_FALSE(file.Open(folder.Path()));  // a folder is no file of addresses
}

}  // namespace
