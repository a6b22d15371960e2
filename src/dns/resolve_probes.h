// CResolveProbes: the reverse look-ups of NetScanner's "Resolve Addresses" many at once. Each
// address of the walk is asked either by a PTR query to the name server (all queries on one
// UDP socket, told apart by their random IDs; a reply must carry its query's question too) or by
// the system resolver (its own request and result buffer each). The decided addresses go back to
// the name-service engine in walk order, each as soon as it and every address before it are
// decided; the engine lists and logs them as the one-at-a-time walk does, then asks for the next
// one.
//
// A PTR query without reply is sent again within the time-out, or once more after the wait
// learned from the name server's own replies (probe_timing.h), then the address is passed
// over; the system resolver is waited for as the one-at-a-time walk waits.
// A port unreachable from the name server ends the walk at once. Stop ends every query and
// request in flight.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dns/query_ids.h"
#include "probes/probe_set.h"
#include "platform/resolver.h"
#include "platform/socket_address.h"

struct CResolveOutcome {
    enum EKind { kReply, kHostEntry, kNone };  // a PTR reply; a resolver result; nothing
    EKind kind = kNone;
    platform::CSocketAddress address;
    std::vector<std::uint8_t> reply;
    platform::CHostEntry entry;
    int error = 0;  // of the resolver
};

class IResolveProbeOwner {
public:
    virtual bool NextResolveTarget(platform::CSocketAddress& address) = 0;
    // The next address in walk order; the owner calls Continue when it is done with it.
    virtual void OnResolveDecided(CResolveOutcome& outcome) = 0;
    virtual void OnResolvesDone() = 0;
    virtual void OnQuerySent(const platform::CSocketAddress& address,
                             std::span<const std::uint8_t> query) = 0;
    virtual void OnReplyReceived(std::span<const std::uint8_t> reply) = 0;
    // A socket call failed in a way that ends the walk.
    virtual void OnResolveFailed(std::string_view call, int error) = 0;

protected:
    ~IResolveProbeOwner() = default;
};

// A PTR query in flight, or a look-up of the system resolver.
struct CResolveProbe {
    platform::CSocketAddress target;
    std::vector<std::uint16_t> ids;  // of the query and its retries
    platform::HANDLE request = 0;
    platform::CHostEntry entry;
};

class CResolveProbes
    : private CProbeSet<platform::CSocketAddress, CResolveOutcome, CResolveProbe> {
public:
    struct CSettings {
        int atOnce = 1;
        std::uint32_t perSecond = 0;  // 0: no limit
        std::uint32_t timeoutMs = 5000;
        bool systemResolver = false;      // else PTR queries to the server
        platform::CSocketAddress server;  // with its port
        std::uint16_t type = 0;           // the PTR query type
        bool recursionDesired = true;
    };

    CResolveProbes(platform::CEventLoop& loop, IResolveProbeOwner& owner);
    ~CResolveProbes();

    void Start(const CSettings& settings);
    using CProbeSchedule::Continue;
    void Stop();

private:
    bool NextTarget(platform::CSocketAddress& address) override;
    bool Deliver(CResolveOutcome& outcome) override;
    bool SendTry(std::size_t slot) override;
    void Expired(std::size_t slot, EWait wait) override;
    void ScheduleDone() override;
    std::uint32_t PromiseMs(EWait wait) const override;
    std::string LearnKey(std::size_t slot) const override;
    void OnProbeSelect(platform::SOCKET socket, long event, int error) override;
    void OnProbeLookUp(platform::HANDLE request, int error) override;

    bool SendQuery(std::size_t slot);
    // The slot's PTR query with the ID given, as sent; its length (0 when it cannot be built).
    std::size_t BuildProbeQuery(std::size_t slot, std::uint16_t id,
                                std::span<std::uint8_t> message) const;
    void ReceiveReplies();
    void Finish(std::size_t slot, CResolveOutcome& outcome);
    void Forget(std::size_t slot);

    // Not owned: the loop, and the engine (CNSLookUp) that owns these probes; both outlive them.
    platform::CEventLoop& m_loop;
    IResolveProbeOwner& m_owner;
    CSettings m_settings;
    platform::SOCKET m_socket = platform::INVALID_SOCKET;
    CQueryIds m_ids;
    std::unordered_map<std::uint16_t, std::size_t> m_byId;
    std::unordered_map<platform::HANDLE, std::size_t> m_byRequest;
};
