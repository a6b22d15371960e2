/*
 * Checks the HTTP response reader from two sides: texts whose body must come out exactly, however
 * its end is marked, and texts that must be refused as a whole. Both tests pass plain strings
 * through one helper that views them as bytes, and a failed check prints the text or the cut size
 * concerned.
 */
#include "tcpquery/http_response.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::optional<CHttpResponse> Read(const std::string& text) {
    return ReadHttpResponse(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(HttpResponse, FramingByLengthChunksOrTheEnd) {
    struct Case {
        std::string text;
        int status;
        std::string body;
    };
    // The chunked case joins a chunk of 2 bytes and one of 3 into a body of 5, and the extension
    // after the semicolon is ignored. The 404 case uses bare line feeds and gives no length, so
    // its body runs to the end.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: application/rdap+json\r\nContent-Length: 4\r\n\r\n"
         "{}xx",
         200, "{}xx"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{\"\r\n3;ext=1\r\na\":\r\n"
         "0\r\n\r\n",
         200, "{\"a\":"},
        {"HTTP/1.0 404 Not Found\n\nno such", 404, "no such"},
        {"HTTP/1.1 301 Moved\r\nlocation: https://x.test/a\r\nContent-Length: 0\r\n\r\n", 301, ""},
    };
    for (const Case& c : cases) {
        const auto response = Read(c.text);
        ASSERT_TRUE(response) << c.text;
        EXPECT_EQ(response->status, c.status) << c.text;
        EXPECT_EQ(response->body, c.body) << c.text;
    }
    // These indexes depend on the order of the table above. The 301 case spells its header name in
    // lower case and must still be found.
    EXPECT_EQ(Read(cases[3].text)->location, "https://x.test/a");
    EXPECT_EQ(Read(cases[0].text)->contentType, "application/rdap+json");
    EXPECT_EQ(Read(cases[2].text)->reason, "Not Found");
}

TEST(HttpResponse, CutAndMalformedResponsesAreRefused) {
    const std::string good =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n";
    // Every cut of the chunked response before its last chunk is refused, never read past.
    for (std::size_t size = 0; size < good.find("0\r\n\r\n"); ++size) {
        EXPECT_FALSE(Read(good.substr(0, size))) << size;
    }
    // In order: a body shorter than its length, a negative length, a length beyond 64 bits, a
    // chunk size that is not hexadecimal, one far larger than the two bytes left, a letter in the
    // status, another protocol's greeting, and a header line without a colon.
    const char* const bad[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort",
        "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFF\r\nab",
        "HTTP/1.1 2x0 OK\r\n\r\n",
        "SSH-2.0-OpenSSH\r\n\r\n",
        "HTTP/1.1 200 OK\r\nno colon\r\n\r\n",
    };
    for (const char* text : bad) EXPECT_FALSE(Read(text)) << text;
}

}  // namespace
