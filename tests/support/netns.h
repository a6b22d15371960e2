// Network namespaces for the tests: hosts and routers of their own, joined by
// veth pairs, each with a private loopback. Names carry the test process's id
// so that runs side by side do not meet; the destructor removes the namespace
// (which removes its links) and its /etc/netns folder.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

class CNetns {
public:
    // Makes the namespace with its loopback up. Ok() tells whether it worked.
    explicit CNetns(const std::string& role);
    ~CNetns();
    CNetns(const CNetns&) = delete;
    CNetns& operator=(const CNetns&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Name() const { return m_name; }
    // Runs a shell command line inside the namespace; true when it exits 0.
    bool Exec(const std::string& command) const;
    // A sysctl inside the namespace, e.g. Sysctl("net.ipv4.ip_forward", "1").
    bool Sysctl(const std::string& key, const std::string& value) const;
    // Writes a file of /etc/netns/NAME/ (hosts, resolv.conf, services), which
    // "ip netns exec" lays over /etc for the programs run inside.
    bool WriteEtcFile(const std::string& fileName, const std::string& text) const;
    CRunOptions Options() const;

    // Joins two namespaces with a veth pair: "10.9.1.1/24" on this side, the
    // other address on the far side. Each side may have several addresses, IPv4 and IPv6,
    // separated by commas ("10.9.1.1/24,fd00:9:1::1/64"); IPv6 ones skip duplicate address
    // detection, so they are usable at once.
    bool Link(const std::string& localCidr, CNetns& peer, const std::string& peerCidr);
    // Adds addresses (the same comma-separated form) to a device of the namespace ("lo").
    bool AddAddress(const std::string& cidrs, const std::string& device) const;

private:
    std::string m_name;
    bool m_ok = false;
    int m_links = 0;
};

}  // namespace testsupport
