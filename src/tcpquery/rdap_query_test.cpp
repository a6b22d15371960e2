/*
 * Checks the kind and path that ClassifyRdapQuery gives for one typed text after another, and
 * which texts it refuses.
 */
#include "tcpquery/rdap_query.h"

#include <gtest/gtest.h>

namespace {

TEST(RdapQuery, TheKindFromTheText) {
    using EKind = CRdapQuery::EKind;
    struct Case {
        const char* text;
        EKind kind;
        const char* path;
    };
    const Case cases[] = {
        {" Example.TEST. ", EKind::kDomain, "domain/example.test"},
        {"192.0.2.1", EKind::kIPv4, "ip/192.0.2.1"},
        {"192.0.2.0/24", EKind::kIPv4, "ip/192.0.2.0/24"},
        {"2001:db8::/32", EKind::kIPv6, "ip/2001:db8::/32"},
        {"AS64500", EKind::kAutnum, "autnum/64500"},
        {"as4294967295", EKind::kAutnum, "autnum/4294967295"},
        {"EXAMPLE-REG", EKind::kEntity, "entity/EXAMPLE-REG"},
        {"ASSOCIATION", EKind::kEntity, "entity/ASSOCIATION"},
        {"a/b?c", EKind::kEntity, "entity/a%2Fb%3Fc"},
    };
    for (const Case& c : cases) {
        const auto query = ClassifyRdapQuery(c.text);
        // Stops the test on a refused text, since the lines below dereference the query.
        ASSERT_TRUE(query) << c.text;
        EXPECT_EQ(query->kind, c.kind) << c.text;
        EXPECT_EQ(query->path, c.path) << c.text;
    }
    EXPECT_EQ(ClassifyRdapQuery("AS64500")->number, 64500u);
    // The last three are just past a limit: 4294967296 needs 33 bits, and 33 and 129 are one more
    // than the longest IPv4 and IPv6 prefixes.
    for (const char* text : {"", "  ", "AS4294967296", "192.0.2.0/33", "2001:db8::/129"}) {
        EXPECT_FALSE(ClassifyRdapQuery(text)) << text;
    }
}

}  // namespace
