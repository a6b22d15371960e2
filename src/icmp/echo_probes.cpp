#include "icmp/echo_probes.h"

#include <array>
#include <utility>

#include "foundation/failure_codes.h"
#include "icmp/icmp_message.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"
#include "platform/tick.h"

using namespace platform;

CEchoProbes::CEchoProbes(CEventLoop& loop, IEchoProbeOwner& owner)
    : CProbeSet(loop, "Echo Probes Window"), m_sockets(loop.Sockets()), m_owner(owner) {}

void CEchoProbes::Start(const CSettings& settings) {
    Stop();
    m_settings = settings;
    StartSet(settings.atOnce, settings.perSecond);
}

void CEchoProbes::Stop() {
    m_bySequence.clear();
    ForgetAll();
    StopSchedule();
}

bool CEchoProbes::NextTarget(CEchoTarget& target) {
    return m_owner.NextEchoTarget(target);
}

bool CEchoProbes::SendTry(std::size_t slot) {
    CEchoProbe& probe = ProbeOf(slot);
    const CEchoFamily& family = EchoFamilyOf(probe.target.address);
    CEchoSocketFailure failure;
    const SOCKET socket =
        m_settings.sockets->Open(family, failure_code::echo::kNextSelect, failure);
    if (socket == INVALID_SOCKET) {
        Fail(slot, failure.failure, failure.call, failure.error);
        return true;
    }
    if (probe.target.ttl > 0 &&
        !family.SetOption(m_sockets, socket, family.hopLimitOption, probe.target.ttl)) {
        Fail(slot, failure_code::echo::kSetHopLimit, family.hopLimitCall, WSAGetLastError());
        return true;
    }
    if (m_settings.dontFragment &&
        !family.SetOption(m_sockets, socket, family.dontFragmentOption, family.dontFragmentValue)) {
        Fail(slot, failure_code::echo::kSetDontFragment, family.dontFragmentCall,
             WSAGetLastError());
        return true;
    }
    const std::uint16_t sequence = m_nextWireSequence++;
    std::array<std::uint8_t, kIcmpBufferSize> request;
    probe.sendTick = GetTickCount();
    probe.sendNs = WallClockNs();
    const std::size_t length = family.build(request, m_settings.identifier, sequence,
                                            probe.sendTick, m_settings.packetSize);
    const CSocketAddress& peer = probe.target.address;
    auto send = [&] {
        return m_sockets.SendTo(socket, request.data(), length, 0, peer.Get(), peer.Length());
    };
    // The datagram socket reports an error that an earlier request met (a router's time
    // exceeded) on the next send, which then fails without sending: it is sent once more.
    int sent = send();
    if (sent == SOCKET_ERROR && WSAGetLastError() != WSAEMSGSIZE) sent = send();
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE) {
        // Larger than the path takes without fragments: the request is lost at once.
        CEchoOutcome outcome;
        outcome.kind = CEchoOutcome::kTooLong;
        Finish(slot, outcome);
        return true;
    }
    if (sent == SOCKET_ERROR) {
        CEchoOutcome outcome;
        outcome.kind = CEchoOutcome::kUnsent;
        outcome.call = "sendto";
        outcome.error = WSAGetLastError();
        Finish(slot, outcome);
        return true;
    }
    if (static_cast<std::size_t>(sent) != length) {
        Fail(slot, failure_code::echo::kSendTo, "sendto", WSAGetLastError());
        return true;
    }
    probe.sequences.push_back(sequence);
    m_bySequence[sequence] = slot;
    Wait(slot, kAnswerWait);
    m_owner.OnEchoSent({request.data(), length});
    return true;
}

void CEchoProbes::OnDatagram(const CEchoFamily& family, std::span<const std::uint8_t> datagram,
                             const CSocketAddress& from, std::int64_t arrivedNs) {
    if (!ScheduleRunning()) return;
    for (std::uint16_t sequence : EchoSequencesOf(datagram, family)) {
        const auto found = m_bySequence.find(sequence);
        if (found == m_bySequence.end() ||
            &EchoFamilyOf(ProbeOf(found->second).target.address) != &family ||
            !family.match(datagram, m_settings.identifier, sequence)) {
            continue;
        }
        const std::size_t slot = found->second;
        Answered(slot);
        CEchoOutcome outcome;
        outcome.kind = CEchoOutcome::kAnswered;
        outcome.datagram.assign(datagram.begin(), datagram.end());
        outcome.from = from;
        outcome.roundTripMs = family.roundTrip(datagram, GetTickCount(), ProbeOf(slot).sendTick);
        outcome.preciseMs =
            PreciseRoundTripMs(ProbeOf(slot).sendNs, arrivedNs, outcome.roundTripMs);
        return Finish(slot, outcome);
    }
}

void CEchoProbes::Expired(std::size_t slot, EWait) {
    CEchoOutcome outcome;
    outcome.kind = CEchoOutcome::kSilent;
    Finish(slot, outcome);
}

void CEchoProbes::Finish(std::size_t slot, CEchoOutcome& outcome) {
    outcome.target = ProbeOf(slot).target;
    OutcomeOf(slot) = std::move(outcome);
    Forget(slot);
    Decide(slot);
}

void CEchoProbes::Fail(std::size_t slot, int failure, const char* call, int error) {
    CEchoOutcome& outcome = OutcomeOf(slot);
    outcome.kind = CEchoOutcome::kFailed;
    outcome.target = ProbeOf(slot).target;
    outcome.failure = failure;
    outcome.call = call;
    outcome.error = error;
    Forget(slot);
    DecideFailed(slot);
}

void CEchoProbes::Forget(std::size_t slot) {
    for (std::uint16_t sequence : ProbeOf(slot).sequences) m_bySequence.erase(sequence);
    ProbeOf(slot).sequences.clear();
}

bool CEchoProbes::Deliver(CEchoOutcome& outcome) {
    m_owner.OnEchoDecided(outcome);
    return true;
}

void CEchoProbes::ScheduleDone() {
    m_owner.OnEchoesDone();
}

std::uint32_t CEchoProbes::PromiseMs(EWait) const {
    return m_settings.timeoutMs;
}

std::string CEchoProbes::LearnKey(std::size_t slot) const {
    const CEchoTarget& target = ProbeOf(slot).target;
    return target.ttl > 0 ? std::string() : target.address.Text();
}
