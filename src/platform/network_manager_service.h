// CNetworkManagerService: the dial-up service on NetworkManager, reached over the system D-Bus
// (DBUS_SYSTEM_BUS_ADDRESS when set) with sd-bus. The entries are the ids of the profiles a
// person dials: PPPoE, ADSL, mobile broadband (gsm, cdma), Bluetooth, VPN and WireGuard, in
// the order NetworkManager lists them; wired and Wi-Fi profiles are left out, they are the
// permanent links. An entry is active while one of its profile's active connections is
// activated. A dial is ActivateConnection of the profile; a hang-up is DeactivateConnection
// of its active connections.
//
// The profiles and the active connections are read once when the object is made, by a short
// exchange of blocking calls (each allowed kCallTimeout; no call is started after
// kStartBudget), so that the menus hold the entries from the start. From then on every call is asynchronous: the
// bus's descriptor and time-out are watched by the event loop, and replies and signals
// (activation states, the active connections coming and going) are turned into messages to
// this object's window, which tells the observer one at a time.
#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dial_up_service.h"
#include "platform/event_loop.h"
#include "platform/window.h"

namespace platform {

class CNetworkManagerService : public CWindow, public IFdWatcher, public IDialUpService {
public:
    static constexpr std::chrono::milliseconds kCallTimeout{1000};
    static constexpr std::chrono::milliseconds kStartBudget{3000};

    // dialTimeout: how long a dial may take before it is given up and hung up.
    CNetworkManagerService(CEventLoop& loop, std::chrono::milliseconds dialTimeout);
    ~CNetworkManagerService() override;

    const std::string& Unavailable() const override { return m_unavailable; }
    const std::vector<std::string>& Entries() const override { return m_entries; }
    bool IsActive(const std::string& entry) const override;
    bool Dial(const std::string& entry) override;
    void CancelDial() override;
    bool HangUp(const std::string& entry) override;
    void SetObserver(IDialUpServiceObserver* observer) override { m_observer = observer; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFdReady(int fd, std::uint32_t events) override;

private:
    struct CProfile {
        std::string path;
        std::string id;
    };
    struct CActive {
        std::string connection;  // the profile's path
        std::uint32_t state = 0;
    };
    struct CDial {
        std::string entry;
        std::string connection;
        std::string active;  // the active connection, once NetworkManager has given it
        std::uint32_t state = 0;
        sd_bus_slot* call = nullptr;
    };

    bool Start();
    // Past the deadline (CLOCK_MONOTONIC, microseconds) no more profiles are asked for.
    bool ReadProfiles(std::uint64_t deadline);
    bool AddMatches();
    // Takes the active connections of a GetManagedObjects reply.
    bool ReadActive(sd_bus_message* reply);
    const CProfile* Profile(const std::string& entry) const;
    std::vector<std::string> ActivePaths(const std::string& connection) const;

    void Refresh();
    void OnRefreshed(sd_bus_message* reply);
    void OnActivated(sd_bus_message* reply);
    void OnStateChanged(const std::string& path, std::uint32_t state, std::uint32_t reason);
    void OnHungUp(sd_bus_message* reply);
    // The dial's active connection reached a state (from a signal or a refresh).
    void FollowDial(std::uint32_t state, std::uint32_t reason);
    void EndDial();
    void Deactivate(const std::string& active, bool tellWhenDone);

    // The observer hears of it from the loop.
    void Post(std::function<void(IDialUpServiceObserver&)> event);
    // Handles what the bus has read, then watches for what it waits for next.
    void Process();
    void OnBusLost(int error);
    void Arm();

    static int OnSignal(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnRefreshReply(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnActivateReply(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnDeactivateReply(sd_bus_message* message, void* self, sd_bus_error* error);

    std::chrono::milliseconds m_dialTimeout;
    // Owned: the bus connection, the slots and the matches below are released by the destructor.
    sd_bus* m_bus = nullptr;
    int m_fd = -1;
    std::string m_unavailable;
    std::vector<CProfile> m_profiles;
    std::vector<std::string> m_entries;
    std::map<std::string, CActive> m_active;  // by active connection path
    CDial m_dial;
    bool m_dialling = false;
    sd_bus_slot* m_refresh = nullptr;
    bool m_refreshAgain = false;
    int m_hangUps = 0;  // deactivations a hang-up still waits for
    std::string m_hangUpFailure;
    std::vector<sd_bus_slot*> m_matches;
    // Not owned: the dial-up model (CDialUp) sets itself here and resets it before it goes.
    IDialUpServiceObserver* m_observer = nullptr;
    std::deque<std::function<void(IDialUpServiceObserver&)>> m_events;
};

}  // namespace platform
