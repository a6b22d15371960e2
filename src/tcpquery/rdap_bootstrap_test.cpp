/*
 * Feeds CRdapBootstrap small service lists written in the test, broken ones and the shipped
 * folder, then asks which server answers for typed queries. Each query goes through
 * ClassifyRdapQuery first, so a wrong kind there shows up here as a wrong or empty server. An
 * empty string is the expected answer wherever no listed service fits.
 */
#include "tcpquery/rdap_bootstrap.h"

#include <gtest/gtest.h>

namespace {

using EKind = CRdapQuery::EKind;

// The classified query is dereferenced unchecked, so text must be one that ClassifyRdapQuery
// accepts: an empty text or an IPv4 /33 has no value to take.
std::string Server(const CRdapBootstrap& bootstrap, const char* text) {
    return bootstrap.ServerFor(*ClassifyRdapQuery(text));
}

TEST(RdapBootstrap, EachKindFindsItsService) {
    CRdapBootstrap bootstrap;
    bootstrap.AddServices(EKind::kDomain, R"({"version":"1.0","services":[
        [["test","example"],["http://plain.test/rdap","https://tld.test/rdap"]],
        [["sub.test"],["https://sub.test/"]]]})");
    // The /8 comes before the /24 that lies inside it, so taking the first network that matches
    // would give the wrong server for an address in both.
    bootstrap.AddServices(EKind::kIPv4, R"({"services":[
        [["192.0.0.0/8"],["https://wide.test/"]], [["192.0.2.0/24"],["https://narrow.test/"]]]})");
    bootstrap.AddServices(EKind::kIPv6,
                          R"({"services":[[["2001:db8::/32"],["https://six.test/"]]]})");
    // An entry is a range or a lone number: AS64511 is the last of the range, so AS64512 below
    // finds nothing, while 65550 stands for itself.
    bootstrap.AddServices(EKind::kAutnum,
                          R"({"services":[[["64496-64511","65550"],["https://as.test/"]]]})");
    bootstrap.AddServices(EKind::kEntity,
                          R"({"services":[[["someone@test"],["REG"],["https://entity.test/"]]]})");
    const std::pair<const char*, const char*> cases[] = {
        {"example.test", "https://tld.test/rdap/"},  // https taken before http, with its "/"
        {"a.sub.test", "https://sub.test/"},         // the longest label suffix
        {"sub.test", "https://sub.test/"},
        {"notsub.test", "https://tld.test/rdap/"},  // labels, not characters
        {"x.other", ""},
        {"192.0.2.77", "https://narrow.test/"},  // the longest network
        {"192.9.9.9", "https://wide.test/"},
        {"192.0.2.0/25", "https://narrow.test/"},
        {"10.0.0.1", ""},
        {"2001:db8:1::1", "https://six.test/"},
        {"2001:db9::1", ""},
        {"AS64500", "https://as.test/"},
        {"AS65550", "https://as.test/"},
        {"AS64512", ""},
        {"EXAMPLE-REG", "https://entity.test/"},
        {"EXAMPLE-OTHER", ""},
    };
    for (const auto& [query, server] : cases) EXPECT_EQ(Server(bootstrap, query), server) << query;
}

TEST(RdapBootstrap, BrokenFilesGiveNoServices) {
    CRdapBootstrap bootstrap;
    for (const char* text : {"", "[]", "{\"services\":7}", "{\"services\":[[1,2],[[\"x\"]]]}",
                             "{\"services\":[[[\"192.0.2.0/99\"],[\"https://a/\"]]]}", "{\"serv"}) {
        bootstrap.AddServices(EKind::kIPv4, text);
        bootstrap.AddServices(EKind::kDomain, text);
    }
    EXPECT_EQ(Server(bootstrap, "192.0.2.1"), "");
    EXPECT_EQ(Server(bootstrap, "x.test"), "");
    EXPECT_EQ(Server(CRdapBootstrap::FromFolder("/nonexistent"), "x.test"), "");
}

}  // namespace

namespace {

// Reads the folder from the source tree, so an update of its files that changes one of these
// addresses must change the expectation too.
TEST(RdapBootstrap, TheShippedCopyAnswersForTheRegistriesItHolds) {
    const CRdapBootstrap shipped = CRdapBootstrap::FromFolder(TARNWICK_SOURCE_SHARE_DIR "/rdap");
    EXPECT_EQ(Server(shipped, "example.com"), "https://rdap.verisign.com/com/v1/");
    EXPECT_EQ(Server(shipped, "193.0.6.139"), "https://rdap.db.ripe.net/");
    EXPECT_EQ(Server(shipped, "2001:db8::1"), "");  // documentation space: no registry's
    EXPECT_EQ(Server(shipped, "EXAMPLE-ARIN"), "https://rdap.arin.net/registry/");
}

}  // namespace
