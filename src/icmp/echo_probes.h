// CEchoProbes: echo requests many at once for the ping range and the trace route of the ICMP
// echo engine. Each target (an address, or a time to live towards one address) gets one
// request on the engine's ICMP socket of its family (echo_sockets.h, opened when the first
// target of the family is sent), with the engine's identifier and a sequence number of its
// own; the answers the engine reads are matched here by that number and the family. The decided
// targets go back to the engine in the order the one-at-a-time run would send them (address
// order, hop order), each as soon as it and every target before it are decided; the engine
// shows and logs them as that run does, then asks for the next one.
//
// A request without answer is sent again within the page's time-out, with the back-off of
// probe_timing.h (a router's ICMP rate limit drops single answers), and an answer to any of
// them counts until the time-out is over. The ping range learns each address's round trip
// from its own answers only; a hop of a trace learns nothing (its router is known only once
// it has answered, and then its probe is done). Stop ends every request at once (the sockets
// stay the engine's).
// A family's socket that cannot be opened fails its target, as a failed send does (failure
// 10 for the socket call, 8 for its notifications).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "probes/probe_set.h"
#include "icmp/echo_family.h"
#include "icmp/echo_sockets.h"
#include "platform/socket_address.h"

struct CEchoTarget {
    platform::CSocketAddress address;
    int ttl = 0;  // 0: the socket's own time to live
};

struct CEchoOutcome {
    // Too long: 10040 on the send. Unsent: the send failed for this address (no route to it,
    // a broadcast address), with the call and its error; failed: the run cannot go on.
    enum EKind { kAnswered, kSilent, kTooLong, kUnsent, kFailed };
    EKind kind = kSilent;
    CEchoTarget target;
    std::vector<std::uint8_t> datagram;  // the answer, in the layout of the family's socket
    platform::CSocketAddress from;       // its sender as the receive named it
    std::uint32_t roundTripMs = 0;
    double preciseMs = 0;  // from the kernel's arrival stamp (PreciseRoundTripMs)
    int failure = 0;  // the engine's failure number, with the call and its error
    std::string call;
    int error = 0;
};

class IEchoProbeOwner {
public:
    virtual bool NextEchoTarget(CEchoTarget& target) = 0;
    // The next decided target in order; the owner calls Continue when it is done with it.
    virtual void OnEchoDecided(CEchoOutcome& outcome) = 0;
    virtual void OnEchoesDone() = 0;
    // A request went out (for the trace file and the status line).
    virtual void OnEchoSent(std::span<const std::uint8_t> request) = 0;

protected:
    ~IEchoProbeOwner() = default;
};

// A request in flight.
struct CEchoProbe {
    CEchoTarget target;
    std::uint32_t sendTick = 0;
    std::int64_t sendNs = 0;  // the wall clock at the send
    std::vector<std::uint16_t> sequences;  // of the request and its retries
};

class CEchoProbes : private CProbeSet<CEchoTarget, CEchoOutcome, CEchoProbe> {
public:
    struct CSettings {
        int atOnce = 1;
        std::uint32_t perSecond = 0;  // 0: no limit
        std::uint32_t timeoutMs = 5000;
        int packetSize = 64;
        bool dontFragment = false;
        std::uint16_t identifier = 0;
        CEchoSockets* sockets = nullptr;  // the engine's, one per family
    };
    CEchoProbes(platform::CEventLoop& loop, IEchoProbeOwner& owner);

    void Start(const CSettings& settings);
    using CProbeSchedule::Continue;
    void Stop();
    // A datagram the engine read from its socket of the family, its sender and the kernel's
    // arrival stamp (CSocketLayer::ReceivedAt).
    void OnDatagram(const CEchoFamily& family, std::span<const std::uint8_t> datagram,
                    const platform::CSocketAddress& from, std::int64_t arrivedNs);

private:
    bool NextTarget(CEchoTarget& target) override;
    bool Deliver(CEchoOutcome& outcome) override;
    bool SendTry(std::size_t slot) override;
    void Expired(std::size_t slot, EWait wait) override;
    void ScheduleDone() override;
    std::uint32_t PromiseMs(EWait wait) const override;
    std::string LearnKey(std::size_t slot) const override;

    void Finish(std::size_t slot, CEchoOutcome& outcome);
    void Fail(std::size_t slot, int failure, const char* call, int error);
    void Forget(std::size_t slot);

    // Not owned: the loop's socket layer, and the engine (CICMPSocket) that owns these probes; both
    // outlive them.
    platform::CSocketLayer& m_sockets;
    IEchoProbeOwner& m_owner;
    CSettings m_settings;
    std::uint16_t m_nextWireSequence = 0;
    std::unordered_map<std::uint16_t, std::size_t> m_bySequence;
};
