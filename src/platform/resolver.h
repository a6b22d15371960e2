// CResolver: asynchronous host, address, service and protocol look-ups with
// request handles, on a small pool of worker threads that call the system
// resolver (/etc/hosts, NSS, DNS, /etc/services, /etc/protocols).
//
// A completion is delivered on the loop thread as a message to the window that
// asked: wParam is the request handle, the high 16 bits of lParam the error
// (0 success, 11001 host not found, 11002 try again, 11003 no recovery, 11004
// no data). On success the caller's result buffer is filled just before the
// message is sent. A cancelled request, or one whose window is gone, is never
// delivered and its buffer is never touched.
//
// A reverse look-up that the system would answer from its hosts file is answered from it on
// the loop thread (hosts_file.h), delivered as any other: a ping of this host's own address
// starts no worker. Every call is made on the loop thread. No worker runs before the first
// request;
// a worker starts when a request finds every worker busy, up to the worker count
// (0 is taken as the default 4), and stays for later requests. Destroying the
// resolver delivers nothing more and returns at once: idle workers end, and a
// worker still inside a system look-up (which may take the resolver's whole
// time-out) ends on its own when that returns, its result dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/messages.h"
#include "platform/socket_address.h"

namespace platform {

class CEventLoop;

struct CHostEntry {
    std::string name;  // official name
    std::vector<std::string> aliases;
    std::vector<std::uint32_t> addresses;  // IPv4, network byte order, in resolver order
    // Every address, IPv4 and IPv6, in the order the look-up gave them (port 0); the IPv4
    // ones are those of addresses.
    std::vector<CSocketAddress> all;
};

// The families a name look-up of AsyncGetAddrInfo returns: both, in the order of the system's
// address selection (getaddrinfo, /etc/gai.conf), or only one of them.
enum class EAddressFamily { kAny = 0, kIPv4 = 4, kIPv6 = 6 };

struct CServEntry {
    std::string name;
    std::vector<std::string> aliases;
    int port = 0;  // host byte order
    std::string protocol;
};

struct CProtoEntry {
    std::string name;
    std::vector<std::string> aliases;
    int number = 0;
};

class CResolver {
public:
    explicit CResolver(CEventLoop& loop, unsigned workers = 4);
    ~CResolver();
    CResolver(const CResolver&) = delete;
    CResolver& operator=(const CResolver&) = delete;

    // Each returns a non-zero request handle, or 0 when the request cannot be
    // started; WSAGetLastError then tells why: 10022 for no such window or a name
    // holding a NUL byte, 10014 for a null result, 10055 when no worker can start.
    // A port outside 0..65535 is not refused; it completes with 11004.
    HANDLE AsyncGetHostByName(HWND window, UINT message, const std::string& name,
                              CHostEntry* result);
    HANDLE AsyncGetHostByAddr(HWND window, UINT message, std::uint32_t address,
                              CHostEntry* result);  // address in network byte order
    // The name look-up of the functions: getaddrinfo with the canonical name, in the families
    // AddressFamily() allows. result->name is the canonical name (the name itself when the
    // system gives none), result->all every address in the system's order, result->addresses
    // the IPv4 ones; no aliases. An address text gives itself.
    HANDLE AsyncGetAddrInfo(HWND window, UINT message, const std::string& name,
                            CHostEntry* result);
    // The reverse look-up of an IPv4 or an IPv6 address (its port is ignored).
    HANDLE AsyncGetHostByAddr(HWND window, UINT message, const CSocketAddress& address,
                              CHostEntry* result);
    HANDLE AsyncGetServByPort(HWND window, UINT message, int port, const std::string& protocol,
                              CServEntry* result);  // port in host byte order; "" any protocol
    HANDLE AsyncGetProtoByNumber(HWND window, UINT message, int number, CProtoEntry* result);

    // Applies to the requests started after the call; kAny until set.
    void SetAddressFamily(EAddressFamily family) { m_family = family; }
    EAddressFamily AddressFamily() const { return m_family; }

    // 0 when the request was pending and is now cancelled; SOCKET_ERROR with 10022
    // for a handle that is unknown, already delivered or already cancelled.
    int CancelAsyncRequest(HANDLE request);
    // Drops every request of a window that is being destroyed.
    void CancelWindow(HWND window);

private:
    // What a worker found; only the entry of the request's kind is used.
    struct Outcome {
        int error = 0;
        CHostEntry host;
        CServEntry serv;
        CProtoEntry proto;
    };
    using Work = std::function<int(Outcome&)>;      // runs on a worker; returns the error
    using Deliver = std::function<void(Outcome&)>;  // runs on the loop thread on success

    struct Request {
        HWND window = 0;
        UINT message = 0;
        Work work;
        Deliver deliver;
        Outcome outcome;  // set once the look-up is done
    };

    // What the workers share with the resolver; a worker keeps it alive after the resolver is gone.
    struct State {
        std::mutex mutex;
        std::condition_variable wakeWorkers;
        bool stopping = false;
        unsigned workers = 0;  // started and not ended
        unsigned idle = 0;     // of them, waiting for a request
        std::deque<HANDLE> queue;                      // started, not yet taken by a worker
        std::unordered_map<HANDLE, Request> requests;  // every pending request
    };

    HANDLE Start(HWND window, UINT message, const void* result, Work work, Deliver deliver);
    // A reverse look-up answered from the hosts file (hosts_file.h) without a worker; 0 when
    // the hosts file does not answer it (or the request is one that Start refuses).
    HANDLE AnswerFromHostsFile(HWND window, UINT message, const CSocketAddress& address,
                               CHostEntry* result);
    HANDLE NewHandle();
    // With the state locked: a worker for the queued request when none is idle.
    bool StartWorker();
    static void WorkerMain(std::shared_ptr<State> state, CResolver* resolver);
    void Complete(HANDLE handle);

    // The loop that owns this resolver (CEventLoop::Resolver); it outlives it.
    CEventLoop& m_loop;
    const unsigned m_workerCount;
    // Completions posted to the loop hold a weak copy: a completion that is still
    // queued when the resolver goes away finds it expired and does nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::shared_ptr<State> m_state = std::make_shared<State>();
    HANDLE m_nextHandle = 1;
    EAddressFamily m_family = EAddressFamily::kAny;
};

}  // namespace platform
