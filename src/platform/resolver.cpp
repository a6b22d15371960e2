/*
 * Runs the blocking system look-ups on detached worker threads and hands their answers back to the
 * loop thread. Start stores a request and queues its handle; WorkerMain takes the handle, runs the
 * work unlocked and posts Complete to the loop, which fills the caller's buffer and sends the
 * message. The queue, the requests and the worker counts live in a shared State behind one mutex.
 * A request exists as long as its entry in the map does, so cancelling is erasing that entry, and
 * each later stage looks the handle up again before going on.
 */
#include "platform/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/event_loop.h"
#include "platform/hosts_lookup.h"
#include "platform/socket_errors.h"

namespace platform {

namespace {

// The reentrant look-ups start with the platform's host-entry size and double
// the buffer while it is too small, up to a size no sane entry reaches.
constexpr std::size_t kFirstBuffer = 1024;
constexpr std::size_t kLargestBuffer = std::size_t{1} << 20;

// Zero is the handle of a request that did not start; the reason is left for WSAGetLastError.
HANDLE Refuse(int error) {
    WSASetLastError(error);
    return 0;
}

// Starting a request allocates; running out of memory refuses it like any
// other lack of resources.
template <typename Body>
HANDLE Guarded(Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return Refuse(WSAENOBUFS);
    }
}

// The look-ups take C strings, which end at the first NUL: "a\0b" would be looked up as "a".
bool HasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// Calls a reentrant look-up, call(buffer, size) -> status, again with a larger
// buffer while it answers ERANGE. False when even the largest buffer is too small.
// The entry found points into the buffer, so the caller keeps it.
template <typename Call>
bool CallGrowing(std::vector<char>& buffer, Call call) {
    // Sizes go 1024, 2048 and so on up to 1048576, eleven tries at most. A status other than
    // ERANGE ends the loop, failures included, so callers must still check whether an entry was
    // found.
    for (std::size_t size = kFirstBuffer; size <= kLargestBuffer; size *= 2) {
        buffer.resize(size);
        if (call(buffer.data(), buffer.size()) != ERANGE) return true;
    }
    return false;
}

std::vector<std::string> CopyList(char** list) {
    std::vector<std::string> copy;
    for (; list != nullptr && *list != nullptr; ++list) copy.emplace_back(*list);
    return copy;
}

// Called when a look-up gave no entry. NETDB_SUCCESS without an entry would otherwise pass for
// success, so it becomes host not found.
int HostLookUpError(int hostError) {
    if (hostError == NETDB_INTERNAL) return WSANO_RECOVERY;  // a system failure inside
    if (hostError == NETDB_SUCCESS) return WSAHOST_NOT_FOUND;
    return ErrorFromHostError(hostError);
}

// Copies the entry out of the look-up's buffer, which is gone once the caller returns. An entry
// without a usable IPv4 or IPv6 address counts as no data, though its name and aliases have been
// copied.
int CopyHost(const hostent& found, CHostEntry& entry) {
    entry.name = found.h_name != nullptr ? found.h_name : "";
    entry.aliases = CopyList(found.h_aliases);
    entry.addresses.clear();
    entry.all.clear();
    for (char** address = found.h_addr_list; address != nullptr && *address != nullptr;
         ++address) {
        // The length is checked because the copy below reads a fixed four bytes; memcpy is used
        // since a char pointer promises no alignment.
        if (found.h_addrtype == AF_INET && found.h_length == sizeof(std::uint32_t)) {
            std::uint32_t value;
            std::memcpy(&value, *address, sizeof value);
            entry.addresses.push_back(value);
            entry.all.push_back(CSocketAddress::FromIPv4(value));
        } else if (found.h_addrtype == AF_INET6 && found.h_length == 16) {
            std::array<std::uint8_t, 16> bytes;
            std::memcpy(bytes.data(), *address, bytes.size());
            entry.all.push_back(CSocketAddress::FromIPv6(bytes));
        }
    }
    return entry.all.empty() ? WSANO_DATA : 0;
}

// The buffer must outlive CopyHost, since the entry's strings and addresses point into it.
int HostByName(const std::string& name, CHostEntry& entry) {
    hostent host{};
    hostent* found = nullptr;
    int hostError = 0;
    std::vector<char> buffer;
    bool fits = CallGrowing(buffer, [&](char* data, std::size_t size) {
        return gethostbyname_r(name.c_str(), &host, data, size, &found, &hostError);
    });
    if (!fits) return WSANO_RECOVERY;
    return found != nullptr ? CopyHost(*found, entry) : HostLookUpError(hostError);
}

// The reverse look-up of an address of the family: four bytes for AF_INET, sixteen for AF_INET6.
int HostByAddr(const void* address, socklen_t length, int family, CHostEntry& entry) {
    hostent host{};
    hostent* found = nullptr;
    int hostError = 0;
    std::vector<char> buffer;
    bool fits = CallGrowing(buffer, [&](char* data, std::size_t size) {
        return gethostbyaddr_r(address, length, family, &host, data, size, &found, &hostError);
    });
    if (!fits) return WSANO_RECOVERY;
    return found != nullptr ? CopyHost(*found, entry) : HostLookUpError(hostError);
}

int FamilyOf(EAddressFamily family) {
    if (family == EAddressFamily::kIPv4) return AF_INET;
    if (family == EAddressFamily::kIPv6) return AF_INET6;
    return AF_UNSPEC;
}

// getaddrinfo's answers come once per socket type unless one is asked for; the stream type
// gives each address once, in the order of the system's address selection.
int AddrInfo(const std::string& name, EAddressFamily family, CHostEntry& entry) {
    addrinfo hints{};
    hints.ai_family = FamilyOf(family);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // On failure there is no list to free.
    if (error != 0) return ErrorFromAddrInfoError(error);
    entry = CHostEntry{};
    // getaddrinfo puts the canonical name in the first item of the list only.
    entry.name = found->ai_canonname != nullptr ? found->ai_canonname : name;
    for (const addrinfo* item = found; item != nullptr; item = item->ai_next) {
        CSocketAddress address = CSocketAddress::FromSockaddr(item->ai_addr, item->ai_addrlen);
        // An item that gives no socket address is skipped; if that leaves none, the result is no
        // data.
        if (address.Empty()) continue;
        if (address.Family() == AF_INET) entry.addresses.push_back(address.IPv4());
        entry.all.push_back(address);
    }
    freeaddrinfo(found);
    return entry.all.empty() ? WSANO_DATA : 0;
}

int ServByPort(int port, const std::string& protocol, CServEntry& entry) {
    // Checked before the cast to 16 bits, which would turn 65616 into port 80.
    if (port < 0 || port > 0xFFFF) return WSANO_DATA;
    servent serv{};
    servent* found = nullptr;
    // A null protocol matches any; an empty string would be compared as a name.
    const char* wanted = protocol.empty() ? nullptr : protocol.c_str();
    std::vector<char> buffer;
    bool fits = CallGrowing(buffer, [&](char* data, std::size_t size) {
        return getservbyport_r(htons(static_cast<std::uint16_t>(port)), wanted, &serv, data, size,
                               &found);
    });
    if (!fits) return WSANO_RECOVERY;
    if (found == nullptr) return WSANO_DATA;
    entry.name = found->s_name != nullptr ? found->s_name : "";
    entry.aliases = CopyList(found->s_aliases);
    // The system keeps the port in network byte order inside an int, so it is narrowed to 16 bits
    // before the swap.
    entry.port = ntohs(static_cast<std::uint16_t>(found->s_port));
    entry.protocol = found->s_proto != nullptr ? found->s_proto : "";
    return 0;
}

int ProtoByNumber(int number, CProtoEntry& entry) {
    protoent proto{};
    protoent* found = nullptr;
    std::vector<char> buffer;
    bool fits = CallGrowing(buffer, [&](char* data, std::size_t size) {
        return getprotobynumber_r(number, &proto, data, size, &found);
    });
    if (!fits) return WSANO_RECOVERY;
    // Nothing found and a failed look-up both end here as no data.
    if (found == nullptr) return WSANO_DATA;
    entry.name = found->p_name != nullptr ? found->p_name : "";
    entry.aliases = CopyList(found->p_aliases);
    entry.number = found->p_proto;
    return 0;
}

}  // namespace

CResolver::CResolver(CEventLoop& loop, unsigned workers)
    : m_loop(loop), m_workerCount(workers != 0 ? workers : 4) {}

// Does not join the workers, as one may sit in a system look-up for long. Setting stopping under
// the lock means a worker either has already posted its completion, which then finds m_alive
// expired, or sees the flag and leaves the resolver alone. The State stays alive through the
// workers' own shared pointers.
CResolver::~CResolver() {
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
        m_state->queue.clear();
        m_state->requests.clear();
    }
    m_state->wakeWorkers.notify_all();
}

// The name is copied into the work because a worker uses it after this call has returned. The
// result pointer is used on the loop thread alone, so the caller must keep the buffer until the
// message arrives or the request is cancelled.
HANDLE CResolver::AsyncGetHostByName(HWND window, UINT message, const std::string& name,
                                     CHostEntry* result) {
    if (HasNul(name)) return Refuse(WSAEINVAL);
    return Guarded([&] {
        return Start(
            window, message, result,
            [name](Outcome& outcome) { return HostByName(name, outcome.host); },
            [result](Outcome& outcome) { *result = std::move(outcome.host); });
    });
}

HANDLE CResolver::AsyncGetHostByAddr(HWND window, UINT message, std::uint32_t address,
                                     CHostEntry* result) {
    // Zero here means that the hosts file gave no answer, or that the request is a bad one; either
    // way it goes on to Start, which sets the error for a bad one.
    if (HANDLE answered = AnswerFromHostsFile(window, message, CSocketAddress::FromIPv4(address),
                                              result)) {
        return answered;
    }
    return Guarded([&] {
        return Start(
            window, message, result,
            [address](Outcome& outcome) {
                return HostByAddr(&address, sizeof address, AF_INET, outcome.host);
            },
            [result](Outcome& outcome) { *result = std::move(outcome.host); });
    });
}

HANDLE CResolver::AsyncGetAddrInfo(HWND window, UINT message, const std::string& name,
                                   CHostEntry* result) {
    if (HasNul(name)) return Refuse(WSAEINVAL);
    return Guarded([&] {
        // The family is copied now, on the loop thread: a later SetAddressFamily does not change
        // this request, and the worker does not read the member.
        return Start(
            window, message, result,
            [name, family = m_family](Outcome& outcome) {
                return AddrInfo(name, family, outcome.host);
            },
            [result](Outcome& outcome) { *result = std::move(outcome.host); });
    });
}

HANDLE CResolver::AsyncGetHostByAddr(HWND window, UINT message, const CSocketAddress& address,
                                     CHostEntry* result) {
    // IPv4 goes to the other overload, whose look-up takes the four-byte form.
    if (!address.IsIPv6()) return AsyncGetHostByAddr(window, message, address.IPv4(), result);
    if (HANDLE answered = AnswerFromHostsFile(window, message, address, result)) return answered;
    return Guarded([&] {
        return Start(
            window, message, result,
            [bytes = address.IPv6Bytes()](Outcome& outcome) {
                return HostByAddr(bytes.data(), bytes.size(), AF_INET6, outcome.host);
            },
            [result](Outcome& outcome) { *result = std::move(outcome.host); });
    });
}

HANDLE CResolver::AsyncGetServByPort(HWND window, UINT message, int port,
                                     const std::string& protocol, CServEntry* result) {
    if (HasNul(protocol)) return Refuse(WSAEINVAL);
    return Guarded([&] {
        return Start(
            window, message, result,
            [port, protocol](Outcome& outcome) { return ServByPort(port, protocol, outcome.serv); },
            [result](Outcome& outcome) { *result = std::move(outcome.serv); });
    });
}

HANDLE CResolver::AsyncGetProtoByNumber(HWND window, UINT message, int number,
                                        CProtoEntry* result) {
    return Guarded([&] {
        return Start(
            window, message, result,
            [number](Outcome& outcome) { return ProtoByNumber(number, outcome.proto); },
            [result](Outcome& outcome) { *result = std::move(outcome.proto); });
    });
}

// Erasing the request is what cancels it. A look-up already running is not interrupted: its worker
// finds no entry afterwards and drops the result.
int CResolver::CancelAsyncRequest(HANDLE request) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->requests.erase(request) == 0) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    // Finds nothing when a worker has already taken the handle, or when the hosts file answered.
    std::erase(m_state->queue, request);
    return 0;
}

// Requests go first, since the queue holds bare handles: those left without a request are then the
// ones to remove.
void CResolver::CancelWindow(HWND window) {
    State& state = *m_state;
    std::lock_guard<std::mutex> lock(state.mutex);
    std::erase_if(state.requests,
                  [window](const auto& entry) { return entry.second.window == window; });
    std::erase_if(state.queue, [&state](HANDLE handle) { return state.requests.count(handle) == 0; });
}

// Checks the buffer and the window, makes sure that at least one worker exists, then stores and
// queues the request under one lock, so a worker cannot see the handle before its entry is there.
HANDLE CResolver::Start(HWND window, UINT message, const void* result, Work work, Deliver deliver) {
    if (result == nullptr) return Refuse(WSAEFAULT);
    if (!m_loop.IsWindow(window)) return Refuse(WSAEINVAL);
    HANDLE handle;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Must come before the handle is queued: StartWorker compares the idle workers with the
        // requests already waiting.
        if (!StartWorker()) return Refuse(WSAENOBUFS);
        handle = NewHandle();
        // Queued first: a handle in the queue without a request is skipped.
        m_state->queue.push_back(handle);
        m_state->requests[handle] =
            Request{window, message, std::move(work), std::move(deliver), {}};
    }
    // Woken after the lock is released, so the worker need not wait for it again.
    m_state->wakeWorkers.notify_one();
    return handle;
}

// Stores a request whose outcome is already filled in and posts its completion. The handle is not
// put in the queue, so no worker takes it, yet it can be cancelled like the others until Complete
// runs.
HANDLE CResolver::AnswerFromHostsFile(HWND window, UINT message, const CSocketAddress& address,
                                      CHostEntry* result) {
    if (result == nullptr || !m_loop.IsWindow(window)) return 0;  // refused by Start
    return Guarded([&]() -> HANDLE {
        Outcome outcome;
        if (!SystemHostsFileEntry(address, outcome.host)) return 0;
        HANDLE handle;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            handle = NewHandle();
            m_state->requests[handle] = Request{
                window, message, {},
                [result](Outcome& done) { *result = std::move(done.host); }, std::move(outcome)};
        }
        // Told from the loop as a worker's answer is, never within the call.
        m_loop.PostTask([this, handle, alive = std::weak_ptr<int>(m_alive)] {
            if (!alive.expired()) Complete(handle);
        });
        return handle;
    });
}

// Called with the state locked. After the counter wraps round, zero is skipped, being the failure
// value, and so is a handle still pending, whose entry would otherwise be overwritten.
HANDLE CResolver::NewHandle() {
    HANDLE handle;
    do {
        handle = m_nextHandle++;
    } while (handle == 0 || m_state->requests.count(handle) != 0);
    return handle;
}

bool CResolver::StartWorker() {
    State& state = *m_state;
    // Idle workers may already be spoken for by queued requests. With one idle and none queued no
    // thread is started; with one idle and one queued another is, if the limit allows.
    if (state.idle > state.queue.size() || state.workers >= m_workerCount) {
        return state.workers != 0;
    }
    // A worker takes no signal: they stay for the loop thread (Ctrl+C is Stop there).
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits the signal mask of the one that creates it, so blocking here leaves no
    // moment in which the worker could take a signal. The loop thread's own mask is put back
    // below.
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    try {
        std::thread(&CResolver::WorkerMain, m_state, this).detach();
        // The caller holds the mutex, so the new worker cannot reach its loop before it is
        // counted.
        ++state.workers;
        ++state.idle;
    } catch (...) {
        // Fewer workers than asked for still serve every request.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Failing to start a thread refuses the request only when there is no worker at all to serve
    // it.
    return state.workers != 0;
}

// Static, and given the State by shared pointer, because the thread may outlive the resolver. The
// resolver pointer may be used only under the lock with stopping unset.
void CResolver::WorkerMain(std::shared_ptr<State> shared, CResolver* resolver) {
    State& state = *shared;
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        state.wakeWorkers.wait(lock, [&state] { return state.stopping || !state.queue.empty(); });
        if (state.stopping) break;
        HANDLE handle = state.queue.front();
        state.queue.pop_front();
        auto it = state.requests.find(handle);
        // The request was cancelled, or its entry was not stored after queueing.
        if (it == state.requests.end()) continue;
        // Moved out so that it can run unlocked while a cancel erases the entry.
        Work work = std::move(it->second.work);
        // Idle excludes this worker during the look-up, which lets StartWorker add another for a
        // new request.
        --state.idle;
        lock.unlock();

        // The look-up runs on a result of its own: the request may be cancelled
        // and erased meanwhile, and the resolver may go away.
        Outcome outcome;
        try {
            outcome.error = work(outcome);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it becomes an
            // error of this request.
            outcome.error = WSANO_RECOVERY;
        }

        lock.lock();
        // Counted idle again before the stopping check, since both ways out of the loop reach the
        // decrement at the end.
        ++state.idle;
        if (state.stopping) break;
        // Looked up anew: while the lock was released the entry may have been erased, and an
        // insertion may have made the old iterator invalid.
        it = state.requests.find(handle);
        if (it == state.requests.end()) continue;
        it->second.outcome = std::move(outcome);
        try {
            // The resolver and its loop live while stopping is not set, which this lock holds.
            resolver->m_loop.PostTask([resolver, handle, alive = std::weak_ptr<int>(resolver->m_alive)] {
                if (!alive.expired()) resolver->Complete(handle);
            });
        } catch (...) {
            // Out of memory: the request stays pending until it is cancelled.
        }
    }
    --state.idle;
    --state.workers;
}

// Takes the request out of the map under the lock, then delivers it unlocked. The window's handler
// may start or cancel requests, which takes the same mutex, so holding it here would deadlock.
// Once the entry is gone, cancelling the handle reports it as unknown.
void CResolver::Complete(HANDLE handle) {
    Request request;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        auto it = m_state->requests.find(handle);
        if (it == m_state->requests.end()) return;  // cancelled after the look-up was done
        request = std::move(it->second);
        m_state->requests.erase(it);
    }
    // The window may have gone since the request started; its buffer is then left untouched.
    if (!m_loop.IsWindow(request.window)) return;
    // The buffer is filled before the message goes out, so the handler can read it at once; on an
    // error it keeps its old contents.
    if (request.outcome.error == 0) request.deliver(request.outcome);
    // The error goes in the high 16 bits: host not found, 11001 or 0x2AF9, gives 0x2AF90000.
    m_loop.SendMessage(request.window, request.message, handle,
                       MakeSelectParam(0, request.outcome.error));
}

}  // namespace platform
