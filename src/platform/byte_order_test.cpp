#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteOrder, BothOrdersReadBackWhatTheyWrite) {
    std::array<std::uint8_t, 4> bytes{};
    EncodeBig32(bytes.data(), 0x01020304u);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(DecodeBig32(bytes.data()), 0x01020304u);
    EXPECT_EQ(DecodeBig16(bytes.data() + 2), 0x0304u);
    EXPECT_EQ(DecodeLittle32(bytes.data()), 0x04030201u);
    EXPECT_EQ(DecodeLittle16(bytes.data()), 0x0201u);

    EncodeLittle32(bytes.data(), 0xFFFEFDFCu);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0xFC, 0xFD, 0xFE, 0xFF}));
    EXPECT_EQ(DecodeLittle32(bytes.data()), 0xFFFEFDFCu);
    EncodeBig16(bytes.data(), 0x8001);
    EncodeLittle16(bytes.data() + 2, 0x8001);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x80, 0x01, 0x01, 0x80}));
}
