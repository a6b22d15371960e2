// Test aid: small scripted servers for the faults a real server will not produce (answers split
// at chosen bytes, bare CRs, zero bytes, silence, resets, odd datagrams), and a private network
// namespace for tests that need the fixed ports of a protocol.
//
// A server listens on the address and port given (port 0: any free one) and runs its script on
// a thread of its own for the first connection or datagram; every wait in it is bounded, so the
// destructor, which joins the thread, always returns.
#pragma once

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

constexpr std::chrono::milliseconds kScriptWait{5000};

// A gate that a test opens for a script that waits on it.
class CGate {
public:
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool Wait(std::chrono::milliseconds limit = kScriptWait) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

inline sockaddr_in MakeAddress(const std::string& address, std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = inet_addr(address.c_str());
    return to;
}

// True when the descriptor is readable within the limit.
inline bool WaitReadable(int fd, std::chrono::milliseconds limit = kScriptWait) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(limit.count())) == 1;
}

// What the peer sends up to and with the first LF, or until it closes or falls silent.
inline std::string ReadLine(int fd, std::chrono::milliseconds limit = kScriptWait) {
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos && WaitReadable(fd, limit) &&
           ::recv(fd, &c, 1, 0) == 1) {
        line += c;
    }
    return line;
}

inline bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// True when the peer closes the connection within the limit.
inline bool WaitForClose(int fd, std::chrono::milliseconds limit = kScriptWait) {
    char buffer[256];
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!WaitReadable(fd, std::chrono::milliseconds(50))) continue;
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

// Ends a connection with a reset instead of a close.
inline void SetResetOnClose(int fd) {
    linger option{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
}

class CScriptedServer {
public:
    // For SOCK_STREAM the script gets the first accepted connection (closed after the script);
    // for SOCK_DGRAM it gets the bound socket.
    using Script = std::function<void(int fd)>;

    CScriptedServer(int type, const std::string& address, std::uint16_t port, Script script)
        : m_fd(Bind(address, port, type)) {
        if (m_fd < 0 || (type == SOCK_STREAM && ::listen(m_fd, 4) != 0)) return;
        m_thread = std::thread([this, type, script = std::move(script)] {
            if (type != SOCK_STREAM) {
                script(m_fd);
                return;
            }
            if (!WaitReadable(m_fd)) return;
            const int connection = ::accept(m_fd, nullptr, nullptr);
            if (connection < 0) return;
            script(connection);
            ::close(connection);
        });
    }
    ~CScriptedServer() {
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
    }
    CScriptedServer(const CScriptedServer&) = delete;
    CScriptedServer& operator=(const CScriptedServer&) = delete;

    bool Ok() const { return m_fd >= 0; }
    std::uint16_t Port() const {
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length);
        return ntohs(bound.sin_port);
    }

private:
    static int Bind(const std::string& address, std::uint16_t port, int type) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in at = MakeAddress(address, port);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) return fd;
        ::close(fd);
        return -1;
    }

    int m_fd;
    std::thread m_thread;
};

// A TCP server that keeps the request line it gets and answers with the text given.
class CRequestServer {
public:
    CRequestServer(const std::string& address, std::string answer)
        : m_server(SOCK_STREAM, address, 0, [this, answer = std::move(answer)](int fd) {
              std::string line = ReadLine(fd);
              {
                  std::lock_guard lock(m_mutex);
                  m_request = std::move(line);
              }
              SendAll(fd, answer);
          }) {}
    std::uint16_t Port() const { return m_server.Port(); }
    std::string Request() {
        std::lock_guard lock(m_mutex);
        return m_request;
    }

private:
    std::mutex m_mutex;
    std::string m_request;
    CScriptedServer m_server;
};

// A port on which every connect is refused: a bound socket that does not listen.
class CRefusingPort {
public:
    explicit CRefusingPort(const std::string& address) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at = MakeAddress(address, 0);
        socklen_t length = sizeof at;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &length) == 0) {
            m_port = ntohs(at.sin_port);
        }
    }
    ~CRefusingPort() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CRefusingPort(const CRefusingPort&) = delete;
    CRefusingPort& operator=(const CRefusingPort&) = delete;
    // 0 when no port could be had.
    std::uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// Runs body on a thread of its own inside a new network namespace whose loopback is up, so that
// its servers can take the fixed ports of a protocol on 127.0.0.1 without meeting anything of
// the machine. Sockets and threads made in body stay in that namespace. False (body not run)
// when the process may not make namespaces (it is not root).
inline bool RunInPrivateNetwork(const std::function<void()>& body) {
    bool ran = false;
    std::thread thread([&] {
        if (::unshare(CLONE_NEWNET) != 0) return;
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                        (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
        if (fd >= 0) ::close(fd);
        if (!up) return;
        ran = true;
        body();
    });
    thread.join();
    return ran;
}

}  // namespace platform
