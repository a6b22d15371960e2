// WhoIs following referrals as a user runs it with tarnwick-cli, against a chain of whois
// servers behind inetd in a namespace of their own: a root registry that answers "refer:", a
// domain registry that names the registrar's server, the registrar with the data, an address
// registry whose answer refers to a referral whois server, a loop and a chain longer than the
// guard allows. The namespace's /etc/hosts gives the root registry's name, so a run without a
// host starts there and no look-up leaves the namespace. Debian's whois follows the same chain
// side by side. Each server waits a little before it answers, as servers far away do.
#include <gtest/gtest.h>

#include <string>

#include "support/cli.h"
#include "support/service_host.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

constexpr char kRoot[] = "127.0.35.1";
constexpr char kRegistry[] = "127.0.35.2";
constexpr char kRegistrar[] = "127.0.35.3";
constexpr char kRWhoIs[] = "127.0.35.4";
constexpr char kNetRegistry[] = "127.0.35.5";
constexpr char kRegistrar6[] = "fd00:35::3";
constexpr char kRelay[] = "127.0.35.6";

constexpr char kRegistrarAnswer[] =
    "Domain Name: EXAMPLE.TEST\r\nRegistrar WHOIS Server: whois.registrar.test\r\n"
    "Registrant Name: Alice Example\r\nName Server: NS1.EXAMPLE.TEST\r\n";
constexpr char kRWhoIsAnswer[] =
    "network:ID:NET-198-51-100-0\r\nnetwork:Organization:Example Net\r\n%ok\r\n";

// A text for the format of printf: its "%" doubled.
std::string PrintfText(const std::string& text) {
    std::string format;
    for (char c : text) format += c == '%' ? std::string("%%") : std::string(1, c);
    return format;
}

// A whois service: reads the query line, waits as a distant server does, then prints what the
// case statement gives for it.
std::string Service(const std::string& cases) {
    return "IFS= read -r query\nquery=$(printf '%s' \"$query\" | tr -d '\\r')\nsleep 0.03\n"
           "case \"$query\" in\n" +
           cases + "esac\n";
}

class WhoIsReferralsTest : public CServiceHostSuite<WhoIsReferralsTest> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        auto host = std::make_unique<CServiceHost>(
            "whois",
            std::vector<std::string>{kRoot, kRegistry, kRegistrar, kRWhoIs, kNetRegistry,
                                     kRegistrar6, kRelay},
            std::string(kRoot) + " whois.iana.org\n" + kRegistry +
                " whois.registry.test whois.verisign-grs.com\n" + kRegistrar +
                " whois.registrar.test\n" + kRWhoIs + " rwhois.net.test\n" + kNetRegistry +
                " whois.net.test\n" + kRegistrar6 + " whois6.registrar.test\n" + kRelay +
                " relay.test\n");
        const std::string dir = host->Folder();
        const std::string sh = " stream tcp nowait nobody /bin/sh sh " + dir + "/";
        // A chain longer than any guard: port N refers to port N + 1.
        std::string deep;
        for (int port = 4301; port <= 4310; ++port) {
            deep += std::string(kNetRegistry) + ":" + std::to_string(port) + sh + "deep.sh " +
                    std::to_string(port + 1) + "\n";
        }
        const bool ready =
            host->Ok() &&
            host->WriteFile(
                "root.sh", Service("*.com) printf 'refer:        whois.verisign-grs.com\\r\\n' ;;\n"
                                   "*.test) printf '%% root registry\\r\\n"
                                   "refer:        whois.registry.test\\r\\n\\r\\n"
                                   "domain:       TEST\\r\\n' ;;\n"
                                   "198.51.100.*) printf 'refer: whois.net.test\\r\\n' "
                                   ";;\n*) printf 'no such object\\r\\n' ;;\n")) &&
            host->WriteFile(
                "registry.sh",
                Service("*example.com) printf '   Domain Name: EXAMPLE.COM\\r\\n"
                        "   Registrar WHOIS Server: whois.registrar.test\\r\\n' ;;\n"
                        "loop.test) printf 'Domain Name: LOOP.TEST\\r\\n"
                        "   Registrar WHOIS Server: whois.iana.org\\r\\n' ;;\n"
                        "six.test) printf 'Domain Name: SIX.TEST\\r\\n"
                        "   Registrar WHOIS Server: [fd00:35::3]:43\\r\\n' ;;\n"
                        "*) printf 'Domain Name: EXAMPLE.TEST\\r\\n"
                        "   Registrar WHOIS Server: whois.registrar.test\\r\\n' ;;\n")) &&
            host->WriteFile("registrar.sh",
                            Service(std::string("*) printf '") + kRegistrarAnswer + "' ;;\n")) &&
            host->WriteFile("net.sh", Service("*) printf 'NetRange: 198.51.100.0 - "
                                              "198.51.100.255\\r\\nReferralServer: "
                                              "rwhois://rwhois.net.test:4321\\r\\n' ;;\n")) &&
            // A referral whois server greets first, answers, then waits for more directives
            // until "-quit".
            host->WriteFile("rwhois.sh",
                            "printf '%%rwhois V-1.5:003fff:00 rwhois.net.test\\r\\n'\n"
                            "IFS= read -r query\nsleep 0.03\nprintf '" +
                                PrintfText(kRWhoIsAnswer) +
                                "'\nwhile IFS= read -r directive; do case \"$directive\" in "
                                "-quit*) exit 0 ;; esac; done\n") &&
            // A relay answers for the server named after the last "@" of the request line.
            host->WriteFile("relay.sh",
                            "IFS= read -r line\nline=$(printf '%s' \"$line\" | tr -d '\\r')\n"
                            "sleep 0.03\ncase \"${line##*@}\" in\n"
                            "whois.iana.org) printf 'refer: whois.registrar.test\\r\\n' ;;\n"
                            "*) printf 'relayed %s for %s\\r\\n' \"${line%@*}\" "
                            "\"${line##*@}\" ;;\nesac\n") &&
            host->WriteFile("deep.sh",
                            "IFS= read -r query\nsleep 0.01\nprintf 'refer: "
                            "whois.net.test:%s\\r\\n' \"$1\"\n") &&
            host->StartInetd(
                std::string(kRoot) + ":whois" + sh + "root.sh\n" + kRegistry + ":whois" + sh +
                    "registry.sh\n" + kRegistrar + ":whois" + sh + "registrar.sh\n[" + kRegistrar6 +
                    "]:whois stream tcp6 nowait "
                    "nobody /bin/sh sh " +
                    dir + "/registrar.sh\n" + kNetRegistry + ":whois" + sh + "net.sh\n" + kRWhoIs +
                    ":4321" + sh + "rwhois.sh\n" + kRelay + ":whois" + sh + "relay.sh\n" + deep,
                std::string(kNetRegistry) + ":4310");
        return ready ? std::move(host) : nullptr;
    }
};

TEST_F(WhoIsReferralsTest, ThreeServersFromTheRootAsDebianWhoisFollowsThem) {
    const CRunResult run = Run({"WhoIs://?Query=example.com?Follow Referrals"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Terminal("[whois.iana.org]\r\nrefer:        whois.verisign-grs.com\r\n\r\n"
                                "[whois.verisign-grs.com]\r\n   Domain Name: EXAMPLE.COM\r\n"
                                "   Registrar WHOIS Server: whois.registrar.test\r\n\r\n"
                                "[whois.registrar.test]\r\n" +
                                std::string(kRegistrarAnswer)));
    // The peer follows the registry to the registrar and ends with the same answer.
    const CRunResult peer = RunCommand({"whois", "example.com"}, s_host->Netns().Options());
    EXPECT_EQ(peer.status, 0) << peer.err;
    EXPECT_NE(Terminal(peer.out).find(Terminal(kRegistrarAnswer)), std::string::npos)
        << peer.out << peer.err;
    // The whole chain is in the log after the host given.
    const CRunResult again =
        Run({"--log-files", "yes", "WhoIs://whois.iana.org?Query=example.com"});
    EXPECT_EQ(again.out, run.out);
    const std::string log = folders.ReadDataFile("WhoIs.log");
    EXPECT_NE(
        Terminal(log).find("Hostname: whois.iana.org\nQuery: example.com\nPort: 43\n\n" + run.out),
        std::string::npos)
        << log;
}

TEST_F(WhoIsReferralsTest, AnAddressRegistryReferringToAReferralWhoisServer) {
    const CRunResult run = Run({"WhoIs://whois.iana.org?Query=198.51.100.7?Follow Referrals"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n[rwhois.net.test:4321]\n%rwhois V-1.5:003fff:00 rwhois.net.test\n" +
                           Terminal(kRWhoIsAnswer)),
              std::string::npos)
        << run.out;
}

TEST_F(WhoIsReferralsTest, GuardsEndLoopsAndLongChains) {
    struct Case {
        const char* parameters;
        const char* ending;
    };
    const Case cases[] = {
        {"WhoIs://?Query=loop.test?Follow Referrals",
         "\n\n[Referral to whois.iana.org not followed: asked before]\n"},
        {"WhoIs://whois.net.test:4301?Query=x?Follow Referrals",
         "\n\n[Referral to whois.net.test:4307 not followed: 6 servers asked]\n"},
    };
    for (const Case& c : cases) {
        const CRunResult run = Run({c.parameters});
        EXPECT_EQ(run.status, 0) << c.parameters << run.err;
        const std::string ending = c.ending;
        EXPECT_TRUE(run.out.size() > ending.size() &&
                    run.out.compare(run.out.size() - ending.size(), ending.size(), ending) == 0)
            << c.parameters << "\n"
            << run.out;
    }
}

TEST_F(WhoIsReferralsTest, AReferralToAnIPv6AddressAndThroughTheFirstServerOnly) {
    const CRunResult run = Run({"WhoIs://whois.registry.test?Query=six.test?Follow Referrals"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n\n[fd00:35::3]\n" + Terminal(kRegistrarAnswer)), std::string::npos)
        << run.out;
    // Without following, the first answer alone, as before.
    const CRunResult one = Run({"WhoIs://whois.registry.test?Query=six.test?Follow Referrals=0"});
    EXPECT_EQ(one.out, "Domain Name: SIX.TEST\n   Registrar WHOIS Server: [fd00:35::3]:43\n");
    // An empty host without following is still refused.
    const CRunResult empty = Run({"WhoIs://?Query=x"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("Please, enter a host name or address"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(WhoIsReferralsTest, EveryStepOfAChainGoesThroughTheRelay) {
    folders.WriteSettings("[WhoIs]\nFireWall=sz:relay.test\n");
    const CRunResult run = Run({"WhoIs://?Query=example.com?Follow Referrals"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "[whois.iana.org]\nrefer: whois.registrar.test\n\n[whois.registrar.test]\n"
              "relayed example.com for whois.registrar.test\n");
}

}  // namespace
