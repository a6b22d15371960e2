// Test aid: a TCP listener on 127.0.0.1 on a port the system chooses. With a reply it
// accepts on a thread of its own, sends the reply to every connection and keeps it open;
// without one it never accepts, so a connection completes in the backlog and hears nothing.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class CTestListener {
public:
    explicit CTestListener(std::string reply = {}) : m_reply(std::move(reply)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        if (!m_reply.empty()) m_thread = std::thread([this] { Serve(); });
    }
    ~CTestListener() {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        for (int fd : m_accepted) ::close(fd);
        ::close(m_fd);
    }
    CTestListener(const CTestListener&) = delete;
    CTestListener& operator=(const CTestListener&) = delete;

    // A port that was just free: nothing listens there (unless another program takes it).
    static std::uint16_t ClosedPort() {
        CTestListener gone;
        return gone.port;
    }

    std::uint16_t port = 0;

private:
    void Serve() {
        for (;;) {
            int fd = ::accept(m_fd, nullptr, nullptr);
            if (fd < 0) return;
            [[maybe_unused]] ssize_t sent = ::send(fd, m_reply.data(), m_reply.size(), 0);
            m_accepted.push_back(fd);
        }
    }
    int m_fd = -1;
    std::string m_reply;
    std::thread m_thread;
    std::vector<int> m_accepted;
};
