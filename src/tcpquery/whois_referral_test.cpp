/*
 * Checks the parser with a table of answers, its limit on the bytes read, and the guards of a
 * referral chain. No connection is made: the answers are plain text that Find hands over as bytes.
 */
#include "tcpquery/whois_referral.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The span only views the caller's characters; the referral returned has strings of its own.
CWhoIsReferral Find(std::string_view answer) {
    return FindWhoIsReferral(
        std::span(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size()));
}

TEST(WhoIsReferral, TheFormsTheRegistriesWrite) {
    using EKind = CWhoIsReferral::EKind;
    // For kNone and kUnfollowable the host is empty and the port 0, as the parser fills them in
    // only after its checks pass.
    struct Case {
        std::string_view answer;
        EKind kind;
        std::string_view host;
        int port;
    };
    const Case cases[] = {
        {"% root\r\nrefer:        whois.Registry.test\r\n\r\ndomain: TEST\r\n", EKind::kWhoIs,
         "whois.registry.test", 43},
        {"Domain Name: EXAMPLE.TEST\n   Registrar WHOIS Server: whois.registrar.test\n",
         EKind::kWhoIs, "whois.registrar.test", 43},
        {"   Whois Server: whois.old.test\n", EKind::kWhoIs, "whois.old.test", 43},
        {"ReferralServer:  whois://whois.net.test\n", EKind::kWhoIs, "whois.net.test", 43},
        {"ReferralServer: whois://whois.net.test:4343/\n", EKind::kWhoIs, "whois.net.test", 4343},
        {"ReferralServer: rwhois://rwhois.net.test:4321\n", EKind::kRWhoIs, "rwhois.net.test",
         4321},
        {"ReferralServer: RWHOIS://rwhois.net.test\n", EKind::kRWhoIs, "rwhois.net.test", 4321},
        {"refer: [fd00:35::2]:4343\n", EKind::kWhoIs, "fd00:35::2", 4343},
        {"refer: 127.0.35.2:4343\n", EKind::kWhoIs, "127.0.35.2", 4343},
        // An empty value is no referral: the next line may hold one.
        {"Registrar WHOIS Server:\r\nrefer: whois.next.test\r\n", EKind::kWhoIs, "whois.next.test",
         43},
        // Forms that cannot be asked.
        {"ReferralServer: https://rdap.net.test/ip/1.2.3.4\n", EKind::kUnfollowable, "", 0},
        {"Registrar WHOIS Server: whois.bad test;rm\n", EKind::kUnfollowable, "", 0},
        // Not a referral.
        {"Registrar URL: http://registrar.test\nreferrer: someone\n", EKind::kNone, "", 0},
        {"", EKind::kNone, "", 0},
        {"refer:", EKind::kNone, "", 0},
    };
    for (const Case& c : cases) {
        const CWhoIsReferral referral = Find(c.answer);
        EXPECT_EQ(referral.kind, c.kind) << c.answer;
        EXPECT_EQ(referral.host, c.host) << c.answer;
        EXPECT_EQ(referral.port, c.port) << c.answer;
    }
    // The value is kept though it cannot be asked, because the note in the pane quotes it.
    EXPECT_EQ(Find("ReferralServer: https://rdap.test/x\n").text, "https://rdap.test/x");
}

TEST(WhoIsReferral, OnlyTheHeadOfAHugeAnswerIsRead) {
    // Fills the limit exactly, so even the line feed before the referral lies outside the part
    // read.
    std::string answer(kMostScanned, 'x');
    answer += "\nrefer: whois.late.test\n";
    EXPECT_EQ(Find(answer).kind, CWhoIsReferral::EKind::kNone);
}

TEST(WhoIsReferral, AChainAsksEachServerOnceAndStopsWhenFull) {
    CReferralChain chain;
    EXPECT_TRUE(chain.Ask("whois.a.test", 43));
    // Differs by case alone, so it is the same server and adds nothing to the count.
    EXPECT_FALSE(chain.Ask("WHOIS.A.test", 43));
    // The same host on another port is a second server.
    EXPECT_TRUE(chain.Ask("whois.a.test", 4343));
    // i runs from 2 to 5, four servers on top of the two asked: the chain must have room before
    // each and be full at six.
    for (int i = 2; i < CReferralChain::kMostServers; ++i) {
        EXPECT_FALSE(chain.Full());
        EXPECT_TRUE(chain.Ask("whois" + std::to_string(i) + ".test", 43));
    }
    EXPECT_TRUE(chain.Full());
    chain.Clear();
    // Asked before Clear, so a true here shows that the chain was forgotten.
    EXPECT_TRUE(chain.Ask("whois.a.test", 43));
}

}  // namespace
