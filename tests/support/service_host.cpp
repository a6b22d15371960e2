/*
 * Sets up a namespace with its own /etc files, addresses and temporary folder, and runs servers
 * and the command-line client in it. The constructor prepares all this before any program starts,
 * and Ok() holds only if each step worked. The Start functions write a configuration where one is
 * needed and end in Start, which keeps the process in m_servers and polls ss until its socket
 * appears. Clients run through the same namespace options, but as the user nobody.
 */
#include "support/service_host.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

constexpr char kNsswitch[] =
    "passwd: files\ngroup: files\nshadow: files\nhosts: files\nnetworks: files\n"
    "protocols: files\nservices: files\n";
// The id 65534 is the one WrapCommand switches to for asNobody, so those processes find their own
// entry.
constexpr char kPasswd[] =
    "root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";

}  // namespace

CServiceHost::CServiceHost(const std::string& role, const std::vector<std::string>& addresses,
                           const std::string& hosts)
    : m_netns(role) {
    // mkdtemp replaces the six X in place, so this string holds the real folder name afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-host-XXXXXX").string();
    // An early return leaves m_ok false; if no folder was made, m_folder stays empty and the
    // destructor removes nothing.
    if (!m_netns.Ok() || !mkdtemp(pattern.data())) return;
    m_folder = pattern;
    // mkdtemp makes the folder with mode 0700, which would keep nobody out of the configs and
    // data.
    chmod(m_folder.c_str(), 0755);
    m_ok = m_netns.WriteEtcFile("nsswitch.conf", kNsswitch) &&
           m_netns.WriteEtcFile("hosts", "127.0.0.1 localhost\n" + hosts) && AddUsers("");
    for (const std::string& address : addresses) {
        const bool v6 = address.find(':') != std::string::npos;
        m_ok = m_ok && m_netns.AddAddress(address + (v6 ? "/128" : "/32"), "lo");
    }
}

CServiceHost::~CServiceHost() {
    m_servers.clear();  // ends them before their namespace goes
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

bool CServiceHost::WriteFile(const std::string& name, const std::string& text, int mode) const {
    const std::string path = m_folder + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // The chmod sets the exact mode, whatever the umask took away when the file was created.
    return file.flush() && chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool CServiceHost::AddUsers(const std::string& passwdLines) {
    // The file is written anew each time, so a second call replaces the users of the first; root
    // and nobody stay.
    return m_netns.WriteEtcFile("passwd", kPasswd + passwdLines);
}

bool CServiceHost::Listening(const std::string& listening, bool udp) const {
    return m_netns.Exec(std::string("ss -H -n ") + (udp ? "-lu" : "-lt") + " | grep -qF ' " +
                        listening + " '");
}

bool CServiceHost::Start(const std::vector<std::string>& argv, const std::string& logName,
                         const std::string& listening, bool udp) {
    // The server is stored before the wait, so it is ended with the host even when it never starts
    // to listen.
    m_servers.push_back(
        std::make_unique<CBackground>(argv, m_netns.Options(), m_folder + "/" + logName));
    return WaitFor([&] { return Listening(listening, udp); }, std::chrono::seconds(10));
}

// The -d option keeps inetd in the foreground, so the pid held is the server's own. Only the one
// address in listening is awaited, whatever else the config serves.
bool CServiceHost::StartInetd(const std::string& config, const std::string& listening) {
    return WriteFile("inetd.conf", config) &&
           Start({"/usr/sbin/inetd", "-d", m_folder + "/inetd.conf"}, "inetd.log", listening);
}

bool CServiceHost::StartHostile(const std::vector<std::string>& arguments,
                                const std::string& logName, bool udp) {
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     TARNWICK_TESTS_DIR "/support/hostile_servers.py"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Needs at least three arguments, mode, address and port, as at() throws otherwise. Port 79 on
    // "fd00:17::1" is awaited as "[fd00:17::1]:79", and on "::" as "*:79".
    const std::string& address = arguments.at(1);
    // ss shows a socket of both families as "*".
    const std::string shown = address == "::"                          ? "*"
                              : address.find(':') != std::string::npos ? "[" + address + "]"
                                                                       : address;
    return Start(argv, logName, shown + ":" + arguments.at(2), udp);
}

// The suffix both turns TLS on and separates the instances: "-tls" gives the folder run-tls and
// the log dovecot-tls.log, so a plain and a TLS server can run side by side. Both read the same
// users file.
std::string CServiceHost::DovecotConfig(const std::string& address,
                                        const std::string& suffix) const {
    const std::string& folder = m_folder;
    // The "<" makes dovecot take the value from the contents of the named file, so both must be in
    // the folder before the server starts.
    const std::string tls = suffix.empty()
                                ? "ssl = no\n"
                                : "ssl = yes\nssl_cert = <" + folder + "/server.pem\nssl_key = <" +
                                      folder + "/server.key\n";
    const std::string pop3s = suffix.empty() ? ""
                                             : "inet_listener pop3 {\nport = 110\n}\n"
                                               "inet_listener pop3s {\nport = 995\n"
                                               "ssl = yes\n}\n";
    // Plaintext log-ins are allowed because the plain variant has no TLS. The low first_valid_uid
    // admits users with small ids, and the empty chroot settings keep the login and anvil
    // processes out of a chroot.
    return "protocols = pop3\nlisten = " + address + "\n" + tls +
           "disable_plaintext_auth = no\n"
           "base_dir = " +
           folder + "/run" + suffix + "\nlog_path = " + folder + "/dovecot" + suffix +
           ".log\n"
           "mail_location = maildir:~/Maildir\n"
           "default_login_user = nobody\ndefault_internal_user = nobody\n"
           "first_valid_uid = 1\n"
           "passdb {\ndriver = passwd-file\nargs = " +
           folder +
           "/users\n}\n"
           "userdb {\ndriver = passwd-file\nargs = " +
           folder +
           "/users\n}\n"
           "service pop3-login {\n" +
           pop3s + "chroot =\n}\nservice anvil {\nchroot =\n}\n";
}

bool CServiceHost::StartChrony(const std::string& address) {
    return StartChronyWith(address, "");
}

bool CServiceHost::StartChrony(const std::string& address, const std::string& ipv6Address,
                               const std::string& ipv6Subnet) {
    // Start waits for the IPv4 socket only, so the IPv6 one gets a wait of its own, with up to ten
    // seconds more.
    return StartChronyWith(address,
                           "bindaddress " + ipv6Address + "\nallow " + ipv6Subnet + "\n") &&
           WaitFor([&] { return Listening("[" + ipv6Address + "]:123", true); },
                   std::chrono::seconds(10));
}

// The -x option keeps chronyd from adjusting the clock, and -d keeps it in the foreground with its
// messages going to the log. "local stratum 2" lets it answer without a time source, and cmdport 0
// turns its UDP command port off.
bool CServiceHost::StartChronyWith(const std::string& address, const std::string& moreLines) {
    return WriteFile("chrony.conf", "bindaddress " + address +
                                        "\nport 123\ncmdport 0\nlocal stratum 2\n"
                                        "allow 127.0.0.0/8\n" +
                                        moreLines + "pidfile " + m_folder + "/chronyd.pid\n") &&
           Start({"chronyd", "-x", "-d", "-u", "root", "-f", m_folder + "/chrony.conf"},
                 "chronyd.log", address + ":123", true);
}

CRunResult CServiceHost::RunCli(const CCliFolders& folders,
                                const std::vector<std::string>& arguments, const std::string& input,
                                const std::vector<std::string>& env) const {
    CRunOptions options = m_netns.Options();
    options.asNobody = true;
    options.timeout = std::chrono::seconds(30);
    options.input = input;
    options.env = env;
    // The qualified name is needed: inside the class, RunCli alone would find only the member
    // function.
    return testsupport::RunCli(folders, arguments, options);
}

// The caller owns the process and should let it go before the host, whose destructor removes the
// namespace and the folder. The output file is opened by the test process before the user changes,
// so nobody needs no write access to the folder.
std::unique_ptr<CBackground> CServiceHost::StartCli(const CCliFolders& folders,
                                                    const std::vector<std::string>& arguments,
                                                    const std::string& outputName) const {
    CRunOptions options = m_netns.Options();
    options.asNobody = true;
    std::vector<std::string> argv = {TARNWICK_CLI, "--config-dir", folders.Config(), "--data-dir",
                                     folders.Data()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<CBackground>(argv, options, m_folder + "/" + outputName);
}

std::string CServiceHost::ReadFile(const std::string& name) const {
    std::ifstream file(m_folder + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
