/*
 * Creates, configures and removes network namespaces by composing ip command lines and running
 * them through Shell. The constructor settles a name, and the later steps address the namespace by
 * it. Sysctl, AddAddress and Link do their inner work through Exec, so their text is quoted once
 * for the outer shell and parsed by a second one inside.
 */
#include "support/netns.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {
// Shared by namespace and interface names, so no number is handed out twice in one process.
std::atomic<int> g_nextId{0};

std::string AddressCommands(const std::string& cidrs, const std::string& device) {
    std::string commands;
    std::size_t start = 0;
    // Without a further comma, the minimum gives the text's size, start becomes size + 1 and the
    // loop ends. Empty entries, as after a trailing comma, are skipped.
    while (start <= cidrs.size()) {
        const std::size_t comma = std::min(cidrs.find(',', start), cidrs.size());
        const std::string cidr = cidrs.substr(start, comma - start);
        start = comma + 1;
        if (cidr.empty()) continue;
        // An IPv6 address is usable at once without duplicate address detection.
        const bool v6 = cidr.find(':') != std::string::npos;
        // Each command leaves an open "&&", so the caller must append a last command; with an
        // empty list only that one runs.
        commands += "ip addr add " + cidr + " dev " + device + (v6 ? " nodad" : "") + " && ";
    }
    return commands;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
}  // namespace

CNetns::CNetns(const std::string& role)
    : m_name("tw" + std::to_string(getpid()) + role + std::to_string(g_nextId++)) {
    m_ok = Shell("ip netns add " + m_name + " 2>/dev/null") && Exec("ip link set lo up");
}

CNetns::~CNetns() {
    Shell("ip netns del " + m_name + " 2>/dev/null");
    std::error_code ignored;
    std::filesystem::remove_all("/etc/netns/" + m_name, ignored);
}

bool CNetns::Exec(const std::string& command) const {
    return Shell("ip netns exec " + m_name + " sh -c " + Quote(command) + " >/dev/null 2>&1");
}

bool CNetns::Sysctl(const std::string& key, const std::string& value) const {
    return Exec("sysctl -qw " + key + "=" + Quote(value));
}

bool CNetns::WriteEtcFile(const std::string& fileName, const std::string& text) const {
    std::error_code error;
    // A failure here is not checked: the stream then fails to open and the flush below reports it.
    std::filesystem::create_directories("/etc/netns/" + m_name, error);
    std::ofstream file("/etc/netns/" + m_name + "/" + fileName, std::ios::binary);
    file << text;
    return static_cast<bool>(file.flush());
}

CRunOptions CNetns::Options() const {
    CRunOptions options;
    options.netns = m_name;
    return options;
}

bool CNetns::AddAddress(const std::string& cidrs, const std::string& device) const {
    return Exec(AddressCommands(cidrs, device) + "true");
}

bool CNetns::Link(const std::string& localCidr, CNetns& peer, const std::string& peerCidr) {
    // Interface names are at most 15 bytes: keep them short and unique per namespace.
    std::string local = "v" + std::to_string(getpid() % 100000) + "a" + std::to_string(g_nextId++);
    // Process 4123456 with counter 7 gives "v23456b7"; the remainder keeps the id to five digits.
    std::string remote = "v" + std::to_string(getpid() % 100000) + "b" + std::to_string(g_nextId++);
    ++m_links;
    return Shell("ip link add " + local + " netns " + m_name + " type veth peer name " + remote +
                 " netns " + peer.Name()) &&
           Exec(AddressCommands(localCidr, local) + "ip link set " + local + " up") &&
           peer.Exec(AddressCommands(peerCidr, remote) + "ip link set " + remote + " up");
}

}  // namespace testsupport
