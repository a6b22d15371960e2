// WhoIs over RDAP as a user runs it with tarnwick-cli, against an HTTPS service in a namespace of
// its own (a Python server with a certificate of a test CA, which the runs trust through
// SSL_CERT_FILE), found through bootstrap files of the test's own: a domain, IPv4 and IPv6
// networks, an autonomous system, an entity, a redirect, a redirect loop, a 404, an untrusted
// certificate, and the fall-back to whois when no RDAP service is known.
#include <gtest/gtest.h>

#include <string>

#include "support/certificates.h"
#include "support/cli.h"
#include "support/service_host.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// The suite runs the client against one host that MakeHost prepares, and compares its output, log
// and trace with fixed texts. SetUp points the client's settings at the bootstrap folder on that
// host, so a query's kind and value select the RDAP service, and RunTrusting adds the trust store
// through the environment. The expected texts repeat what root.sh and rdap_server.py answer, so a
// change to either has to be made in the tests as well.
constexpr char kRdap[] = "127.0.36.1";
constexpr char kRoot[] = "127.0.36.2";

// The bytes of a trace file's dumps ("0x0001: 48545450... 1: HTTP...") in the order dumped.
std::string DumpedBytes(const std::string& trace) {
    // For the line in the example, the search stops at "0x0001", start lands on "48545450", and
    // the pair "48" becomes the byte 0x48, "H". A trace without dump lines gives an empty string.
    std::string bytes;
    std::size_t at = 0;
    // The offset is matched together with the newline before it, so a dump on the very first line
    // of the text would not be found.
    while ((at = trace.find("\n0x", at)) != std::string::npos) {
        const std::size_t start = trace.find(": ", at) + 2;
        const std::size_t end = start + 63;  // the hex field's width
        std::string hex;
        for (char c : trace.substr(start, end - start)) {
            // Blanks between the groups are dropped, and so are any that pad a short last line,
            // which then yields just the bytes it has.
            if (c != ' ') hex += c;
        }
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        // Going on from the end of the hex field keeps the offset just handled from matching
        // again.
        at = end;
    }
    return bytes;
}

// The base takes this class as its template argument, which lets it reach the static MakeHost.
class WhoIsRdapTest : public CServiceHostSuite<WhoIsRdapTest> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        // Both RDAP names lead to one address, so a redirect from one to the other changes the
        // host name but needs no second server. The root registry's name leads to kRoot, which
        // keeps the whois fall-back inside the namespace.
        auto host = std::make_unique<CServiceHost>(
            "rdap", std::vector<std::string>{kRdap, kRoot},
            std::string(kRdap) + " rdap.test rdap2.test\n" + kRoot + " whois.iana.org\n");
        const std::string dir = host->Folder();
        const std::string service = "[\"https://rdap.test:8443/\"]";
        // The chain stops at the first step that fails, and its order matters: the bootstrap
        // folder comes before the files in it, root.sh before the inetd that runs it, and the
        // certificates before the server that is given them. The certificate names both hosts, as
        // the redirected request is checked against the second name. Entries in object-tags.json
        // have three parts, with the tags in the middle, where the other files have two.
        const bool ready =
            host->Ok() && MakeTestCertificates(dir, "rdap.test", "DNS:rdap.test,DNS:rdap2.test") &&
            Shell("mkdir -p " + dir + "/bootstrap") &&
            host->WriteFile("bootstrap/dns.json",
                            "{\"services\":[[[\"test\"]," + service + "]]}") &&
            host->WriteFile("bootstrap/ipv4.json",
                            "{\"services\":[[[\"192.0.2.0/24\"]," + service + "]]}") &&
            host->WriteFile("bootstrap/ipv6.json",
                            "{\"services\":[[[\"2001:db8::/32\"]," + service + "]]}") &&
            host->WriteFile("bootstrap/asn.json",
                            "{\"services\":[[[\"64496-64511\"]," + service + "]]}") &&
            host->WriteFile("bootstrap/object-tags.json",
                            "{\"services\":[[[\"test\"],[\"REG\"]," + service + "]]}") &&
            host->WriteFile("root.sh",
                            "IFS= read -r query\nsleep 0.03\n"
                            "printf 'domain:       OTHER\\r\\nstatus: ACTIVE\\r\\n'\n") &&
            host->StartInetd(std::string(kRoot) + ":whois stream tcp nowait nobody /bin/sh sh " +
                                 dir + "/root.sh\n",
                             std::string(kRoot) + ":43") &&
            host->Start({"/usr/bin/python3", std::string(TARNWICK_TESTS_DIR) + "/rdap_server.py",
                         kRdap, "8443", dir + "/server.pem", dir + "/server.key"},
                        "rdap.log", std::string(kRdap) + ":8443");
        // The caller gets ownership of a fully started host; after a failure the host is destroyed
        // here and null is returned.
        return ready ? std::move(host) : nullptr;
    }

    void SetUp() override {
        CServiceHostSuite::SetUp();
        // The folder is known only once the host exists, so the setting is written at run time,
        // before the test starts the client.
        folders.WriteSettings("[WhoIs]\nRDAP Bootstrap=sz:" + s_host->Folder() + "/bootstrap\n");
    }
    // caFile is a name within the host's folder; giving another one changes whom the client trusts
    // and leaves the server as it is.
    CRunResult RunTrusting(const std::vector<std::string>& arguments,
                           const std::string& caFile = "ca.pem") {
        // The directory variable is set along with the file, so that OpenSSL's default certificate
        // directory plays no part in the outcome.
        return s_host->RunCli(folders, arguments, "",
                              {"SSL_CERT_FILE=" + s_host->Folder() + "/" + caFile,
                               "SSL_CERT_DIR=" + s_host->Folder()});
    }
};

TEST_F(WhoIsRdapTest, EachKindOfQueryFromItsBootstrapFile) {
    // The queries need not equal a bootstrap entry: 2001:db8::1 lies within 2001:db8::/32, AS64500
    // within 64496-64511, and EXAMPLE-REG is found by its tag REG. The path for the autonomous
    // system drops the "AS".
    const struct {
        const char* query;
        const char* path;
        const char* shown;
    } cases[] = {
        {"example.test", "domain/example.test",
         "Object: domain\nHandle: D1-TEST\nName: EXAMPLE.TEST\nStatus: active\n"
         "Event: registration 2020-01-02T03:04:05Z\n"
         "Entity (registrar): Example Registrar [R1-REG]\nName Server: NS1.EXAMPLE.TEST\n"},
        {"192.0.2.0/24", "ip/192.0.2.0/24",
         "Object: ip network\nHandle: NET-192-0-2-0-1\nName: TEST-NET-1\n"
         "Range: 192.0.2.0 - 192.0.2.255\nType: ASSIGNMENT\n"},
        {"2001:db8::1", "ip/2001:db8::1", "Object: ip network\nHandle: NET6-2001-DB8-1\n"},
        {"AS64500", "autnum/64500",
         "Object: autnum\nHandle: AS64500\nName: EXAMPLE-AS\nRange: AS64500 - AS64500\n"},
        {"EXAMPLE-REG", "entity/EXAMPLE-REG", "Object: entity\nHandle: EXAMPLE-REG\n"},
    };
    for (const auto& c : cases) {
        const CRunResult run =
            RunTrusting({"WhoIs://?Query=" + std::string(c.query) + "?Protocol=RDAP"});
        EXPECT_EQ(run.status, 0) << c.query << run.err;
        // rfind from position 0 can match only at the start, so this tests a prefix; what the
        // client prints after the listed lines is left open.
        EXPECT_EQ(run.out.rfind(
                      "[RDAP https://rdap.test:8443/" + std::string(c.path) + "]\n" + c.shown, 0),
                  0u)
            << c.query << "\n"
            << run.out;
    }
}

TEST_F(WhoIsRdapTest, TheObjectInTheDocumentAndTheRawAnswerInTheTrace) {
    const CRunResult run = RunTrusting(
        {"--format", "json", "--trace-files", "WhoIs://?Query=EXAMPLE-REG?Protocol=RDAP"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(",\"rdap\":{\"handle\":\"EXAMPLE-REG\",\"objectClassName\":\"entity\","),
              std::string::npos)
        << run.out;
    // Parsing the whole output also proves that it is one well-formed JSON document, which the
    // text search above cannot show.
    const CRunResult check = RunCommand(
        {"/usr/bin/python3", "-c",
         "import json,sys; d=json.load(sys.stdin); print(d['rdap']['roles'][0], d['function'])"},
        CRunOptions{.netns = "", .asNobody = false, .input = run.out, .env = {}});
    EXPECT_EQ(check.out, "registrant WhoIs\n") << check.err;
    // The trace dumps the request and the answer as they went, JSON and all.
    const std::string dumped = DumpedBytes(folders.ReadDataFile("WhoIs.trace"));
    EXPECT_EQ(dumped.rfind("GET /entity/EXAMPLE-REG HTTP/1.1\r\nHost: rdap.test:8443\r\n", 0), 0u)
        << dumped;
    // The blanks after the colons set the server's own text apart from the document's compact
    // form, searched for above without them.
    EXPECT_NE(dumped.find("\"handle\": \"EXAMPLE-REG\", \"roles\": [\"registrant\"]"),
              std::string::npos)
        << dumped;
}

TEST_F(WhoIsRdapTest, RedirectsNotFoundAndFailures) {
    const CRunResult moved = RunTrusting({"WhoIs://?Query=moved.test?Protocol=RDAP"});
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out.rfind("[RDAP https://rdap.test:8443/domain/moved.test]\n"
                              "[Redirected to https://rdap2.test:8443/domain/example.test]\n"
                              "[RDAP https://rdap2.test:8443/domain/example.test]\n"
                              "Object: domain\n",
                              0),
              0u)
        << moved.out;
    const CRunResult missing = RunTrusting({"WhoIs://?Query=nosuch.test?Protocol=RDAP"});
    EXPECT_EQ(missing.status, 0) << missing.err;
    // A 404 counts as an answer: the run ends with status 0 and says so in its output, unlike the
    // loop below, which ends with status 1.
    EXPECT_EQ(missing.out,
              "[RDAP https://rdap.test:8443/domain/nosuch.test]\n"
              "No RDAP object for nosuch.test (404 Not Found)\n");
    const CRunResult loop = RunTrusting({"WhoIs://?Query=loop.test?Protocol=RDAP"});
    EXPECT_EQ(loop.status, 1);
    EXPECT_NE(loop.err.find("is not followed"), std::string::npos) << loop.err;
    // A server the trust store does not vouch for is never asked.
    const CRunResult untrusted =
        RunTrusting({"WhoIs://?Query=example.test?Protocol=RDAP"}, "other-ca.pem");
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_EQ(untrusted.out.find("Object:"), std::string::npos) << untrusted.out;
    EXPECT_NE(untrusted.err.find("certificate"), std::string::npos) << untrusted.err;
}

TEST_F(WhoIsRdapTest, WhoisWhenNoServiceIsKnownAndBothInOnePane) {
    // dns.json lists only "test", so a name under "other" has no service. root.sh gives the same
    // answer whatever the query.
    const CRunResult fallBack = RunTrusting({"WhoIs://?Query=example.other?Protocol=RDAP"});
    EXPECT_EQ(fallBack.status, 0) << fallBack.err;
    EXPECT_EQ(fallBack.out,
              "[No RDAP service is known for the domain example.other]\n"
              "[whois.iana.org]\ndomain:       OTHER\nstatus: ACTIVE\n");
    // The host given is the one asked over whois; the RDAP service still comes from the bootstrap
    // file.
    const CRunResult both = RunTrusting(
        {"--log-files", "yes", "WhoIs://whois.iana.org?Query=example.test?Protocol=Both"});
    EXPECT_EQ(both.status, 0) << both.err;
    const std::string whois = "\n\n[whois.iana.org]\ndomain:       OTHER\nstatus: ACTIVE\n";
    EXPECT_EQ(
        both.out.rfind("[RDAP https://rdap.test:8443/domain/example.test]\nObject: domain\n", 0),
        0u)
        << both.out;
    // The smaller of the two sizes keeps the start from going below zero: an output of 10
    // characters is compared whole and fails the test, where a wrapped position would make substr
    // throw.
    EXPECT_EQ(both.out.substr(both.out.size() - std::min(both.out.size(), whois.size())), whois)
        << both.out;
    // The log has both answers, the RDAP one after the service it asked.
    const std::string log = Terminal(folders.ReadDataFile("WhoIs.log"));
    EXPECT_NE(log.find("Query: example.test\nServer: https://rdap.test:8443/domain/example.test\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[whois.iana.org]\ndomain:       OTHER"), std::string::npos) << log;
}

}  // namespace
