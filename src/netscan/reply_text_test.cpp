#include "netscan/reply_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string Render(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::string response;
    bool hexRun = false;
    for (const auto& chunk : chunks) AppendPrintableReply(response, hexRun, chunk);
    return response;
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(ReplyText, RendersBytesAsTheListShowsThem) {
    EXPECT_EQ(Render({Bytes("220 ready\r\n")}), "220 ready<CR><LF>");
    EXPECT_EQ(Render({{0x00, 0x00, 0x41}}), "'0x0000 A");
    EXPECT_EQ(Render({{0x41, 0x00}}), "A'0x00");
    std::vector<std::uint8_t> telnet{0xFF, 0xFB};
    for (char c : std::string("Login:")) telnet.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(Render({telnet}), "'0xFFFB Login:");
    // Line ends neither end nor start a hexadecimal run.
    EXPECT_EQ(Render({{0x01, 0x0D, 0x0A, 0x02, 0x42}}), "'0x01<CR><LF>02 B");
    EXPECT_EQ(Render({{0x7F, 0x80, 0x1F, 0x20}}), "'0x7F801F  ");
}

TEST(ReplyText, HexadecimalRunGoesOnAcrossChunks) {
    EXPECT_EQ(Render({{0xAB}, {0xCD}, Bytes("x")}), "'0xABCD x");
}

TEST(ReplyText, AnEmptyResponseStartsAfresh) {
    std::string response;
    bool hexRun = true;  // left over from an earlier port
    const std::vector<std::uint8_t> text = Bytes("OK");
    AppendPrintableReply(response, hexRun, text);
    EXPECT_EQ(response, "OK");
}

}  // namespace
