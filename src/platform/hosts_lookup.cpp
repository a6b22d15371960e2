/*
 * Finds the names of an address in the system's hosts file, provided nsswitch.conf names that file
 * as the first service for hosts. Both files are read whole, up to a size limit, and then walked
 * line by line, split into words. The words are views into the text, so they must not outlive it.
 * The two parsing functions take plain text and touch no file; SystemHostsFileEntry joins them and
 * gives false when a file cannot be read, is too long, or another service comes first.
 */
#include "platform/hosts_lookup.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// The words of a line before its comment, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(" \t\r\f\v");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // The last word has no blank after it; the limit turns npos into the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t\r\f\v"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// Calls each(words) for every line of the text.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        // A callback that returns true ends the walk, which is how both callers stop at the line
        // that settles their question.
        if (each(Words(text.substr(0, end)))) return;
        // The last line may lack its newline. For "ab", end is 2 and end + 1 would pass the end of
        // the view, which remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// The address of a hosts file line in the family asked for, as inet_pton reads it.
std::optional<CSocketAddress> AddressOf(std::string_view word, bool ipv6) {
    // inet_pton needs a terminating zero, which a view into the file's text does not have.
    const std::string text(word);
    if (ipv6) {
        std::array<std::uint8_t, 16> bytes;
        // An address of the other family does not parse, so its line is passed over like any
        // malformed one.
        if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return std::nullopt;
        return CSocketAddress::FromIPv6(bytes);
    }
    std::uint32_t value = 0;
    if (inet_pton(AF_INET, text.c_str(), &value) != 1) return std::nullopt;
    return CSocketAddress::FromIPv4(value);
}

// At most `most` bytes of a file; none when it cannot be read or is longer.
std::optional<std::string> SmallFile(const char* path, std::size_t most) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // One byte more than allowed tells a full file from a longer one. With a limit of 4, a file of
    // 4 bytes gives got = 4 and is accepted, one of 5 gives 5 and is refused.
    std::string bytes(most + 1, '\0');
    std::size_t got = 0;
    ssize_t read = 0;
    // A read may return less than asked, so it goes on until the end of the file, an error or a
    // full buffer.
    while (got < bytes.size() && (read = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0) {
        got += static_cast<std::size_t>(read);
    }
    close(fd);
    if (read < 0 || got > most) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

}  // namespace

bool HostsFileComesFirst(std::string_view nsswitch) {
    bool first = false;
    ForEachLine(nsswitch, [&](const std::vector<std::string_view>& words) {
        if (words.empty() || words[0].substr(0, 6) != "hosts:") return false;
        // "hosts:files dns" and "hosts: files dns" alike.
        const std::string_view service = words[0].size() > 6 ? words[0].substr(6)
                                         : words.size() > 1  ? words[1]
                                                             : std::string_view();
        // The first "hosts:" line decides: "hosts: dns files" gives false, and so does a text
        // without such a line.
        first = service == "files";
        return true;
    });
    return first;
}

bool FindHostsFileEntry(std::string_view hosts, const CSocketAddress& address, CHostEntry& entry) {
    bool found = false;
    ForEachLine(hosts, [&](const std::vector<std::string_view>& words) {
        // An address without a name is of no use, and blank or comment lines have no words at all.
        if (words.size() < 2) return false;
        const std::optional<CSocketAddress> lineAddress = AddressOf(words[0], address.IsIPv6());
        if (!lineAddress || lineAddress->IPv4() != address.IPv4() ||
            lineAddress->IPv6Bytes() != address.IPv6Bytes()) {
            return false;
        }
        // Replaced only on a match, so the caller's entry keeps its old contents when nothing is
        // found.
        entry = CHostEntry();
        entry.name = std::string(words[1]);
        for (std::size_t i = 2; i < words.size(); ++i) entry.aliases.emplace_back(words[i]);
        // This list takes IPv4 addresses only; the list all gets the address in either family.
        if (!address.IsIPv6()) entry.addresses.push_back(lineAddress->IPv4());
        entry.all.push_back(*lineAddress);
        found = true;
        return true;
    });
    return found;
}

bool SystemHostsFileEntry(const CSocketAddress& address, CHostEntry& entry) {
    const std::optional<std::string> nsswitch = SmallFile("/etc/nsswitch.conf", kMostHostsFile);
    if (!nsswitch || !HostsFileComesFirst(*nsswitch)) return false;
    const std::optional<std::string> hosts = SmallFile("/etc/hosts", kMostHostsFile);
    return hosts && FindHostsFileEntry(*hosts, address, entry);
}

}  // namespace platform
