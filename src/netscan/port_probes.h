// CPortProbes: the network half of a port scan with many probes at once. It keeps up to N
// non-blocking connects (and, for ports that accept, their waits for an answer) in flight,
// and hands the ports that accepted to its owner one at a time in scan order (addresses
// outer, ports inner), each as soon as it and every port before it are decided: the owner
// lists, names and logs it as the one-at-a-time scan does, then asks for the next one.
//
// Waits follow the rule of probe_timing.h: a connect waits the connect time-out (the system
// sends the connect's own retries within it), or, once connects to the same address were
// answered, the wait learned from them, and is then tried once more on a new socket before
// the port counts as silent. A connected port waits the whole reply time-out for its answer.
// Answers to a first try only are taken as round trips.
// The number in flight is kept below the descriptors the process may still open. Stop closes
// every socket and timer at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "probes/probe_set.h"
#include "platform/socket_address.h"

// A port that streams without pause (chargen) would keep one batch going for ever, and only
// the start of an answer is ever shown: a batch ends after this many bytes, and the rendered
// answer stops growing at the second limit.
constexpr std::size_t kPortReceiveBuffer = 512;
constexpr std::size_t kLargestPortBatch = 64 * 1024;
constexpr std::size_t kLargestPortResponse = 64 * 1024;

// On loopback the system may give a connect to a closed port a source port equal to the
// destination port: the socket then connects to itself. That port is closed. The peer holds
// the port connected to.
bool IsConnectedToItself(platform::CSocketLayer& sockets, platform::SOCKET socket,
                         const platform::CSocketAddress& peer);

struct CPortTarget {
    platform::CSocketAddress address;  // without the port
    std::uint32_t port = 0;
    std::uint64_t pass = 0;  // which address of the set: the same address twice gives two passes
};

// The ports of a scan that gave no row, so far.
struct CPortCounts {
    int closed = 0;  // refused or unreachable
    int silent = 0;  // no answer to the connect
};

struct CPortOutcome {
    enum EKind {
        kClosed,       // refused or unreachable: no row
        kSilent,       // the connect had no answer, after its retry: no row
        kOpen,         // accepted: a row, named and logged
        kUnlogged,     // accepted, but the inquiry could not be sent: a row without a log line
        kUnreachable,  // the connect failed at once (no route to the address): with the
                       // call and its error
        kFailed,       // a socket call failed: the scan ends here
    };
    EKind kind = kClosed;
    CPortTarget target;
    std::string response;
    std::string call;
    int error = 0;
};

class IPortProbeOwner {
public:
    // The next port of the set in scan order; false when the set is done.
    virtual bool NextProbeTarget(CPortTarget& target) = 0;
    // The next port that is not closed; the owner calls Continue when it is done with it.
    virtual void OnPortDecided(CPortOutcome& outcome) = 0;
    // Every port was decided and handed over.
    virtual void OnProbesDone() = 0;
    virtual void TraceProbeBytes(std::string_view label, std::span<const std::uint8_t> bytes) = 0;
    virtual void ShowProbeStatus(std::string_view text) = 0;

protected:
    ~IPortProbeOwner() = default;
};

// A connect in flight, or a connected port waiting for its answer.
struct CPortProbe {
    CPortTarget target;
    platform::SOCKET socket = platform::INVALID_SOCKET;
    bool connected = false;
    bool hexRun = false;
    std::string outgoing;
    std::string response;
};

class CPortProbes : private CProbeSet<CPortTarget, CPortOutcome, CPortProbe> {
public:
    struct CSettings {
        int atOnce = 1;
        std::uint32_t perSecond = 0;  // 0: no limit
        std::uint32_t connectTimeoutMs = 5000;
        std::uint32_t replyTimeoutMs = 5000;
    };

    CPortProbes(platform::CEventLoop& loop, IPortProbeOwner& owner);
    ~CPortProbes();

    // How many probes at once a scan that asks for atOnce gets: as many as the process may
    // still open descriptors for, at least one.
    static int SlotsFor(int atOnce);
    void Start(const CSettings& settings);
    using CProbeSchedule::Continue;
    // Closes every probe socket and timer; nothing more reaches the owner.
    void Stop();
    // The ports decided closed or silent since Start, in scan order.
    const CPortCounts& Counts() const { return m_counts; }

private:
    bool NextTarget(CPortTarget& target) override;
    bool Deliver(CPortOutcome& outcome) override;
    bool SendTry(std::size_t slot) override;
    void Expired(std::size_t slot, EWait wait) override;
    void ScheduleDone() override;
    std::uint32_t PromiseMs(EWait wait) const override;
    int UnlearnedTries() const override { return 1; }
    std::string LearnKey(std::size_t slot) const override;
    void OnProbeSelect(platform::SOCKET socket, long event, int error) override;

    void OnConnected(std::size_t slot);
    void OnReadable(std::size_t slot);
    void SendInquiry(std::size_t slot);
    void Finish(std::size_t slot, CPortOutcome::EKind kind);
    void Fail(std::size_t slot, std::string_view call, int error);
    void CloseProbeSocket(std::size_t slot);

    // Not owned: the loop's socket layer, and the engine (CPortScanner) that owns these probes;
    // both outlive them.
    platform::CSocketLayer& m_sockets;
    IPortProbeOwner& m_owner;
    CPortCounts m_counts;
    CSettings m_settings;
    std::unordered_map<platform::SOCKET, std::size_t> m_bySocket;
};
