// A host for real servers: a network namespace of its own with addresses on its private
// loopback, its own /etc/hosts, /etc/passwd and name-service switch (names resolve from files
// only, so no look-up ever leaves the namespace), and a folder for the servers' configs and
// data. Servers run in the foreground and are ended by their id when the host goes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/cli.h"
#include "support/netns.h"
#include "support/process.h"

namespace testsupport {

class CServiceHost {
public:
    // addresses: IPv4 or IPv6 addresses for its loopback; hosts: lines for /etc/hosts besides
    // localhost.
    CServiceHost(const std::string& role, const std::vector<std::string>& addresses,
                 const std::string& hosts);
    ~CServiceHost();
    CServiceHost(const CServiceHost&) = delete;
    CServiceHost& operator=(const CServiceHost&) = delete;

    bool Ok() const { return m_ok; }
    CNetns& Netns() { return m_netns; }
    // The folder for configs and data, readable by every user; removed at the end.
    const std::string& Folder() const { return m_folder; }
    bool WriteFile(const std::string& name, const std::string& text, int mode = 0644) const;
    // Users besides root and nobody: lines of /etc/passwd.
    bool AddUsers(const std::string& passwdLines);

    // Starts a server; true once something listens on the TCP or UDP address:port given.
    bool Start(const std::vector<std::string>& argv, const std::string& logName,
               const std::string& listening, bool udp = false);
    // inetd with the config lines given.
    bool StartInetd(const std::string& config, const std::string& listening);
    // chrony serving SNTP on address:123 as a stratum 2 server of its own clock; it never
    // touches the clock.
    bool StartChrony(const std::string& address);
    // The same on an IPv6 address too, serving the clients of its subnet ("fd00:77::/64").
    bool StartChrony(const std::string& address, const std::string& ipv6Address,
                     const std::string& ipv6Subnet);
    // One of the hostile servers of support/hostile_servers.py: MODE ADDRESS PORT [ARGUMENT]
    // (the modes are described there), its output to the log file given.
    bool StartHostile(const std::vector<std::string>& arguments, const std::string& logName,
                      bool udp);
    // A configuration of dovecot's POP3 server on the address with the users of Folder()/users
    // (passwd-file lines); with a suffix, files of its own and TLS with server.pem and server.key
    // of Folder(). Started with Start({"dovecot", "-F", "-c", file}, ...).
    std::string DovecotConfig(const std::string& address, const std::string& suffix) const;

    // tarnwick-cli inside the namespace as the user nobody (who may not set the clock).
    // input: written to its standard input; env: NAME=VALUE settings for it.
    CRunResult RunCli(const CCliFolders& folders, const std::vector<std::string>& arguments,
                      const std::string& input = "",
                      const std::vector<std::string>& env = {}) const;
    // The same in the background, its output (standard output and error) to a file of Folder().
    std::unique_ptr<CBackground> StartCli(const CCliFolders& folders,
                                          const std::vector<std::string>& arguments,
                                          const std::string& outputName) const;
    // A file of Folder(); "" when there is none.
    std::string ReadFile(const std::string& name) const;

private:
    bool Listening(const std::string& listening, bool udp) const;
    // chrony's configuration with more lines before its last, then chrony started.
    bool StartChronyWith(const std::string& address, const std::string& moreLines);

    CNetns m_netns;
    std::string m_folder;
    bool m_ok = false;
    std::vector<std::unique_ptr<CBackground>> m_servers;
};

// A suite whose tests share one service host, made once by TSuite::MakeHost() (nothing when
// its servers could not be started). Without root every test is skipped.
template <typename TSuite>
class CServiceHostSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_host = TSuite::MakeHost();
    }
    static void TearDownTestSuite() { s_host.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_NE(s_host, nullptr) << "the servers did not start";
    }
    CRunResult Run(const std::vector<std::string>& arguments) {
        return s_host->RunCli(folders, arguments);
    }

    static inline std::unique_ptr<CServiceHost> s_host;
    CCliFolders folders;
};

}  // namespace testsupport
