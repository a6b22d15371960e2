/*
 * Checks how https addresses are split, written back and refused, and where redirects may lead.
 * Expected values are compared as whole CHttpsUrl objects, so a wrong host, port or path fails the
 * same check.
 */
#include "tcpquery/https_url.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpsUrl, ReadsHostPortAndPath) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* path;
    };
    // Covers the default port and path, a scheme in capitals, a bracketed IPv6 host that loses its
    // brackets, a fragment that is dropped and a query that stays in the path.
    const Case cases[] = {
        {"https://rdap.example.test/domain/x.test", "rdap.example.test", 443, "/domain/x.test"},
        {"HTTPS://rdap.test:8443", "rdap.test", 8443, "/"},
        {"https://[fd00:35::9]:8443/ip/192.0.2.1#top", "fd00:35::9", 8443, "/ip/192.0.2.1"},
        {"https://127.0.35.9/a?b=c", "127.0.35.9", 443, "/a?b=c"},
    };
    for (const Case& c : cases) {
        const auto url = ReadHttpsUrl(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(*url, (CHttpsUrl{c.host, c.port, c.path})) << c.text;
    }
    // Text() puts the brackets back and keeps port 8443, while the next check expects an explicit
    // 443 to vanish.
    EXPECT_EQ(ReadHttpsUrl("https://[fd00::1]:8443/x")->Text(), "https://[fd00::1]:8443/x");
    EXPECT_EQ(ReadHttpsUrl("https://a.test:443/x")->Text(), "https://a.test/x");
    // Off TLS, no host, a bad port, or bytes a request line cannot carry.
    for (const char* text : {"http://rdap.test/", "https:///x", "https://a.test:0/",
                             "https://a.test:70000/", "https://a.test:8x/", "https://a b/",
                             "https://a.test/x y", "https://a.test/\r\nHost: evil", "ftp://a/"}) {
        EXPECT_FALSE(ReadHttpsUrl(text)) << text;
    }
}

TEST(HttpsUrl, ARedirectStaysOnTls) {
    // The odd port shows the difference: a path keeps 8443, but a full address without a port goes
    // back to 443.
    const CHttpsUrl from{"rdap.test", 8443, "/domain/x.test"};
    EXPECT_EQ(*FollowLocation(from, "/v2/domain/x.test"),
              (CHttpsUrl{"rdap.test", 8443, "/v2/domain/x.test"}));
    EXPECT_EQ(*FollowLocation(from, "https://other.test/d"), (CHttpsUrl{"other.test", 443, "/d"}));
    EXPECT_FALSE(FollowLocation(from, "http://other.test/d"));
    EXPECT_FALSE(FollowLocation(from, "//other.test/d"));
}

}  // namespace
