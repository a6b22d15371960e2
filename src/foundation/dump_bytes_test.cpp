#include "foundation/dump_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_support.h"

namespace {

// count bytes 0x30, 0x31, ... ("0123456789:;<=>?@ABC..."), all printable.
std::vector<std::uint8_t> Ascending(std::size_t count) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(0x30 + i));
    }
    return bytes;
}

// The first line of every dump of more than 30 ascending bytes.
constexpr char kFullFirstLine[] =
    "0x0001: "
    "30313233343536373839 3A3B3C3D3E3F40414243 4445464748494A4B4C4D "
    "   1: "
    "0123456789 :;<=>?@ABC DEFGHIJKLM \r\n";

TEST(DumpBytesTest, LinesOfAscendingBytes) {
    struct SCase {
        std::size_t count;
        std::string expected;
    };
    const SCase cases[] = {
        {0, ""},
        {1,
         "0x0001: "
         "30                                                             "
         "   1: "
         "0\r\n"},
        {10,
         "0x0001: "
         "30313233343536373839                                           "
         "   1: "
         "0123456789\r\n"},
        {11,
         "0x0001: "
         "30313233343536373839 3A                                        "
         "   1: "
         "0123456789 :\r\n"},
        {20,
         "0x0001: "
         "30313233343536373839 3A3B3C3D3E3F40414243                      "
         "   1: "
         "0123456789 :;<=>?@ABC\r\n"},
        {21,
         "0x0001: "
         "30313233343536373839 3A3B3C3D3E3F40414243 44                   "
         "   1: "
         "0123456789 :;<=>?@ABC D\r\n"},
        {29,
         "0x0001: "
         "30313233343536373839 3A3B3C3D3E3F40414243 4445464748494A4B4C   "
         "   1: "
         "0123456789 :;<=>?@ABC DEFGHIJKL\r\n"},
        {30,
         "0x0001: "
         "30313233343536373839 3A3B3C3D3E3F40414243 4445464748494A4B4C4D "
         "   1: "
         "0123456789 :;<=>?@ABC DEFGHIJKLM\r\n"},
        {31, std::string(kFullFirstLine) +
                 "0x001F: "
                 "4E                                                             "
                 "  31: "
                 "N\r\n"},
        {35, std::string(kFullFirstLine) +
                 "0x001F: "
                 "4E4F505152                                                     "
                 "  31: "
                 "NOPQR\r\n"},
        {60, std::string(kFullFirstLine) +
                 "0x001F: "
                 "4E4F5051525354555657 58595A5B5C5D5E5F6061 62636465666768696A6B "
                 "  31: "
                 "NOPQRSTUVW XYZ[\\]^_`a bcdefghijk\r\n"},
        {61, std::string(kFullFirstLine) +
                 "0x001F: "
                 "4E4F5051525354555657 58595A5B5C5D5E5F6061 62636465666768696A6B "
                 "  31: "
                 "NOPQRSTUVW XYZ[\\]^_`a bcdefghijk \r\n"
                 "0x003D: "
                 "6C                                                             "
                 "  61: "
                 "l\r\n"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(FormatDump(Ascending(c.count)), c.expected) << c.count << " bytes";
    }
}

TEST(DumpBytesTest, FullLinesHaveTheirFixedLength) {
    const std::string dump = FormatDump(std::vector<std::uint8_t>(90, 0x41));
    ASSERT_EQ(dump.size(), 3 * (8 + 63 + 6 + 33 + 2) - 1);  // the last line has no end blank
    EXPECT_EQ(dump.substr(2 * 112, 8), "0x003D: ");
    EXPECT_EQ(dump.substr(2 * 112 + 8 + 63, 6), "  61: ");
}

TEST(DumpBytesTest, OnlySigned32To125ArePrintable) {
    const std::vector<std::uint8_t> bytes = {0x7E, 0x7F, 0x80, 0x0A, 0x20, 0x7D,
                                             0x1F, 0xFF, 0x00, 0x41, 0xC3};
    EXPECT_EQ(FormatDump(bytes),
              "0x0001: "
              "7E7F800A207D1FFF0041 C3                                        "
              "   1: "
              ".... }...A .\r\n");
}

TEST(DumpBytesTest, NumbersWidenPastTheirFieldWidth) {
    const std::string dump = FormatDump(std::vector<std::uint8_t>(66000, 0x2E));
    const std::string lastLine = dump.substr(dump.rfind("\r\n", dump.size() - 3) + 2);
    EXPECT_EQ(lastLine.substr(0, 9), "0x101B3: ");
    EXPECT_EQ(lastLine.substr(9 + 63, 7), "65971: ");
    EXPECT_EQ(lastLine.size(), 9u + 63 + 7 + 32 + 2);
}

TEST(DumpBytesTest, DumpGoesToTheFile) {
    std::string folder = testing::TempDir() + "dump_bytes_XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/Ping.trace";
    {
        platform::CExclusiveFile file;
        ASSERT_TRUE(file.Create(path));
        DumpBytes(file, {});
        DumpBytes(file, Ascending(35));
    }
    const std::string text = platform::ReadWholeFile(path);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(text, FormatDump(Ascending(35)));
}

}  // namespace
