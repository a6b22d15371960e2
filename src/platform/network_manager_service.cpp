/*
 * Lists, dials and hangs up NetworkManager's dialled profiles over the system bus. The constructor
 * reads profiles and active connections with blocking calls; after that the bus descriptor and
 * timers of the event loop lead to Process, whose callbacks update m_active, m_dial and m_hangUps.
 * Most signals are not read for their content but make Refresh ask for the whole object list
 * again. Results go through Post into a queue that WindowProc empties, so an observer is not
 * called from inside Dial or HangUp. Code that sends a call from outside Process must run Arm
 * afterwards.
 */
#include "platform/network_manager_service.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/loaded_library.h"

namespace platform {

namespace {

// The bus library is loaded when the service is first made, not with the program: most runs
// never reach the system bus, and loading it with the libraries it needs took a good part of
// a short run's start. It is the system's own library, so its updates apply as for any other
// program.
constexpr char kBusLibraryName[] = "libsystemd.so.0";

// This one list makes both the members of CBusLibrary and their look-ups, so a function must be
// added here before Bus() can call it. X(sd_bus_process) becomes a pointer member of that name and
// a search for "sd_bus_process" in the library.
#define TARNWICK_SD_BUS_FUNCTIONS(X)                                                          \
    X(sd_bus_call_method) X(sd_bus_call_method_async) X(sd_bus_error_free)                    \
    X(sd_bus_flush_close_unref) X(sd_bus_get_events) X(sd_bus_get_fd) X(sd_bus_get_timeout)   \
    X(sd_bus_match_signal) X(sd_bus_message_enter_container) X(sd_bus_message_exit_container) \
    X(sd_bus_message_get_errno) X(sd_bus_message_get_error) X(sd_bus_message_get_path)        \
    X(sd_bus_message_is_method_error) X(sd_bus_message_is_signal) X(sd_bus_message_read)      \
    X(sd_bus_message_skip) X(sd_bus_message_unref) X(sd_bus_open_system) X(sd_bus_process)    \
    X(sd_bus_set_method_call_timeout) X(sd_bus_slot_unref)

struct CBusLibrary {
    TARNWICK_SD_BUS_FUNCTIONS(TARNWICK_LIBRARY_MEMBER)
};

// The library's functions; nullptr when it cannot be loaded (or lacks one of them).
const CBusLibrary* BusLibrary() {
    // The static is set once, so a failed load is remembered too: later calls give nullptr without
    // trying again.
    static const CBusLibrary* const library = LoadLibraryFunctions<CBusLibrary>(
        kBusLibraryName, [](void* handle, CBusLibrary& functions) {
            // Each look-up expands to && and a call, so true starts the chain, and the search
            // stops at the first function that is not found.
            return true TARNWICK_SD_BUS_FUNCTIONS(TARNWICK_LIBRARY_FIND);
        });
    return library;
}

const CBusLibrary& Bus() {
    return *BusLibrary();  // Start gives up without it; nothing else calls it before
}

// kService and kManager hold the same text for different uses: the first names the bus peer a call
// goes to, the second the interface its method belongs to.
constexpr char kService[] = "org.freedesktop.NetworkManager";
constexpr char kManagerPath[] = "/org/freedesktop/NetworkManager";
constexpr char kManager[] = "org.freedesktop.NetworkManager";
constexpr char kSettingsPath[] = "/org/freedesktop/NetworkManager/Settings";
constexpr char kSettings[] = "org.freedesktop.NetworkManager.Settings";
constexpr char kProfile[] = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr char kActive[] = "org.freedesktop.NetworkManager.Connection.Active";
constexpr char kObjectsPath[] = "/org/freedesktop";
constexpr char kObjectManager[] = "org.freedesktop.DBus.ObjectManager";

// Both are posted to this object's own window: kEventMessage runs one queued observer event,
// kProcessMessage gives the bus another turn.
constexpr UINT kEventMessage = WM_APP + 1;
constexpr UINT kProcessMessage = WM_APP + 2;
constexpr UINT kBusTimer = 1;
constexpr UINT kDialTimer = 2;

// NetworkManager's active connection states.
constexpr std::uint32_t kActivating = 1;
constexpr std::uint32_t kActivated = 2;
constexpr std::uint32_t kDeactivating = 3;
constexpr std::uint32_t kDeactivated = 4;

// The profiles a person dials; the others (wired, Wi-Fi, bridges, ...) are permanent links.
constexpr std::array<const char*, 7> kDialledTypes{"pppoe", "adsl", "gsm",      "cdma",
                                                   "bluetooth", "vpn", "wireguard"};

// Why an activation ended, by NetworkManager's reason number.
const char* ReasonText(std::uint32_t reason) {
    // Numbers without a text, 0 and 1 among them, give an empty one; FollowDial still reports an
    // error number for them.
    switch (reason) {
        case 2: return "The connection was disconnected by the user.";
        case 3: return "The device of the connection was disconnected.";
        case 4: return "The VPN service stopped.";
        case 5: return "The IP configuration of the connection was invalid.";
        case 6: return "The connection attempt timed out.";
        case 7: return "The VPN service did not start in time.";
        case 8: return "The VPN service failed to start.";
        case 9: return "The secrets the connection needs (a password, a PIN) were not given.";
        case 10: return "The login to the server failed.";
        case 11: return "The profile was deleted.";
        case 12: return "The connection it depends on failed to activate.";
        case 13: return "The device of the connection could not be created.";
        case 14: return "The device of the connection disappeared.";
        default: return "";
    }
}

// Must stay on CLOCK_MONOTONIC: Arm compares it with the due time of sd_bus_get_timeout, which is
// an absolute time in microseconds on that clock.
std::uint64_t NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

// Takes r as sd-bus returns it, a negative errno, hence the minus sign. With -ENOENT the text ends
// in "(No such file or directory)".
std::string ErrorText(const char* what, int r) {
    return std::string(what) + " (" + std::strerror(-r) + ")";
}

// Reads the id and the type of a profile from its GetSettings reply (a{sa{sv}}).
bool ReadIdAndType(sd_bus_message* m, std::string& id, std::string& type) {
    // sd-bus lets a container be left only when its contents are used up, so settings and keys
    // that are not wanted are skipped rather than passed over.
    if (Bus().sd_bus_message_enter_container(m, 'a', "{sa{sv}}") < 0) return false;
    while (Bus().sd_bus_message_enter_container(m, 'e', "sa{sv}") > 0) {
        const char* setting = nullptr;
        if (Bus().sd_bus_message_read(m, "s", &setting) < 0) return false;
        if (std::strcmp(setting, "connection") != 0) {
            if (Bus().sd_bus_message_skip(m, "a{sv}") < 0) return false;
        } else {
            if (Bus().sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return false;
            while (Bus().sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                const char* key = nullptr;
                if (Bus().sd_bus_message_read(m, "s", &key) < 0) return false;
                std::string* target = std::strcmp(key, "id") == 0     ? &id
                                      : std::strcmp(key, "type") == 0 ? &type
                                                                      : nullptr;
                // The text read here points into the message, so it is copied to the caller's
                // string, which outlives the reply.
                const char* value = nullptr;
                if (target && Bus().sd_bus_message_read(m, "v", "s", &value) >= 0) {
                    *target = value;
                } else if (!target && Bus().sd_bus_message_skip(m, "v") < 0) {
                    return false;
                }
                if (Bus().sd_bus_message_exit_container(m) < 0) return false;
            }
            if (Bus().sd_bus_message_exit_container(m) < 0) return false;
        }
        if (Bus().sd_bus_message_exit_container(m) < 0) return false;
    }
    return Bus().sd_bus_message_exit_container(m) >= 0;
}

}  // namespace

CNetworkManagerService::CNetworkManagerService(CEventLoop& loop,
                                               std::chrono::milliseconds dialTimeout)
    : CWindow(loop, "NetworkManager"), m_dialTimeout(dialTimeout) {
    if (!Start()) {
        // Start can fail after it has filled some of these, so all are emptied: a service that did
        // not start offers no entries and holds no bus.
        for (sd_bus_slot* slot : m_matches) Bus().sd_bus_slot_unref(slot);
        m_matches.clear();
        m_profiles.clear();
        m_entries.clear();
        m_active.clear();
        if (m_bus) m_bus = Bus().sd_bus_flush_close_unref(m_bus);
        return;
    }
    Bus().sd_bus_set_method_call_timeout(m_bus, 0);  // the library's default for the calls to come
    m_fd = Bus().sd_bus_get_fd(m_bus);
    // Watched for no events at first; Arm sets those the bus wants.
    if (m_fd < 0 || !loop.WatchFd(m_fd, 0, this)) {
        m_unavailable = "the system bus cannot be watched";
        // With m_fd at -1 Dial, HangUp and Arm do nothing, and the destructor does not unwatch;
        // the bus itself stays open until then.
        m_fd = -1;
        return;
    }
    Arm();
}

CNetworkManagerService::~CNetworkManagerService() {
    // The descriptor belongs to the bus, so watching has to end before the bus is closed.
    // Releasing the kept slots drops their callbacks, which hold a pointer to this object.
    if (m_fd >= 0) Loop().UnwatchFd(m_fd);
    for (sd_bus_slot* slot : m_matches) Bus().sd_bus_slot_unref(slot);
    if (m_dial.call) Bus().sd_bus_slot_unref(m_dial.call);
    if (m_refresh) Bus().sd_bus_slot_unref(m_refresh);
    if (m_bus) Bus().sd_bus_flush_close_unref(m_bus);
}

// Runs wholly before the loop watches the bus, in blocking calls. Wherever it gives false, the
// reason has been put in m_unavailable.
bool CNetworkManagerService::Start() {
    if (!BusLibrary()) {
        m_unavailable = std::string("the system bus library (") + kBusLibraryName +
                        ") cannot be loaded";
        return false;
    }
    const int opened = Bus().sd_bus_open_system(&m_bus);
    if (opened < 0) {
        // Keeps the constructor's clean-up from closing a bus that was not opened.
        m_bus = nullptr;
        m_unavailable = ErrorText("there is no system bus", opened);
        return false;
    }
    // sd-bus counts in microseconds, hence the factor 1000. The limit holds for each blocking call
    // below, not for their sum.
    Bus().sd_bus_set_method_call_timeout(m_bus,
                                         static_cast<std::uint64_t>(kCallTimeout.count()) * 1000);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // This asks the bus itself, so the question does not start NetworkManager, as a call to an
    // absent service may.
    int r = Bus().sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                               kService);
    // sd-bus stores a D-Bus boolean in an int, not in a bool.
    int owned = 0;
    if (r >= 0) r = Bus().sd_bus_message_read(reply, "b", &owned);
    Bus().sd_bus_message_unref(reply);
    Bus().sd_bus_error_free(&error);
    if (r < 0) {
        m_unavailable = ErrorText("the system bus does not answer", r);
        return false;
    }
    if (!owned) {
        m_unavailable = "NetworkManager is not running";
        return false;
    }
    // Reading the profiles takes one blocking call for each, so the limit per call would not bound
    // the whole. The deadline is looked at between calls; one already under way may still overrun
    // it.
    const std::uint64_t deadline = NowUs() + kStartBudget.count() * 1000;
    if (!ReadProfiles(deadline) || !AddMatches()) return false;
    if (NowUs() > deadline) {
        m_unavailable = "NetworkManager is too slow to answer";
        return false;
    }
    // The matches are in place before this list is asked for. A change made in between then still
    // brings a signal and a refresh; in the other order it would be missed.
    r = Bus().sd_bus_call_method(m_bus, kService, kObjectsPath, kObjectManager, "GetManagedObjects",
                           &error, &reply, "");
    const bool read = r >= 0 && ReadActive(reply);
    Bus().sd_bus_message_unref(reply);
    Bus().sd_bus_error_free(&error);
    if (!read) m_unavailable = "NetworkManager does not list its active connections";
    return read;
}

bool CNetworkManagerService::ReadProfiles(std::uint64_t deadline) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = Bus().sd_bus_call_method(m_bus, kService, kSettingsPath, kSettings, "ListConnections",
                               &error, &reply, "");
    // The paths are copied out, so this reply can be released before the calls for the single
    // profiles begin.
    std::vector<std::string> paths;
    // The last read gives 0 at the end of the array and a negative number on failure, so r tells a
    // full list from a broken one afterwards.
    if (r >= 0 && Bus().sd_bus_message_enter_container(reply, 'a', "o") >= 0) {
        const char* path = nullptr;
        while ((r = Bus().sd_bus_message_read(reply, "o", &path)) > 0) paths.emplace_back(path);
    }
    Bus().sd_bus_message_unref(reply);
    if (r < 0) {
        m_unavailable = std::string("NetworkManager does not list its profiles (") +
                        (error.message ? error.message : std::strerror(-r)) + ")";
        Bus().sd_bus_error_free(&error);
        return false;
    }
    for (const std::string& path : paths) {
        if (NowUs() > deadline) {
            m_unavailable = "NetworkManager is too slow to answer";
            return false;
        }
        // The previous reply is already released; null here keeps the unref below from releasing
        // it twice should the call fail without setting it.
        reply = nullptr;
        r = Bus().sd_bus_call_method(m_bus, kService, path.c_str(), kProfile, "GetSettings", &error,
                               &reply, "");
        std::string id, type;
        // A profile that cannot be read (it went in the meantime) is left out.
        if (r >= 0 && ReadIdAndType(reply, id, type) && !id.empty() &&
            std::any_of(kDialledTypes.begin(), kDialledTypes.end(),
                        [&](const char* dialled) { return type == dialled; })) {
            // Both lists grow together and in the same order. Other types of profile are in
            // neither, so they can be neither dialled nor hung up here.
            m_profiles.push_back({path, id});
            m_entries.push_back(id);
        }
        Bus().sd_bus_message_unref(reply);
        Bus().sd_bus_error_free(&error);
    }
    return true;
}

bool CNetworkManagerService::AddMatches() {
    // A null path matches signals of every object: active connections get their paths as they are
    // made, so these cannot be named beforehand.
    struct CMatch {
        const char* path;
        const char* interface;
        const char* member;
    };
    // The active connections come and go (the object manager), change state (their own
    // signal and the properties), and the manager's list of them changes.
    const CMatch matches[] = {
        {kObjectsPath, kObjectManager, "InterfacesAdded"},
        {kObjectsPath, kObjectManager, "InterfacesRemoved"},
        {nullptr, kActive, "StateChanged"},
        {kManagerPath, "org.freedesktop.DBus.Properties", "PropertiesChanged"},
        {kManagerPath, kManager, "PropertiesChanged"},
    };
    for (const CMatch& match : matches) {
        sd_bus_slot* slot = nullptr;
        const int r = Bus().sd_bus_match_signal(m_bus, &slot, kService, match.path, match.interface,
                                          match.member, &CNetworkManagerService::OnSignal, this);
        if (r < 0) {
            m_unavailable = ErrorText("NetworkManager's signals cannot be followed", r);
            return false;
        }
        // Kept at once, so that the constructor can release the matches already made when a later
        // one fails.
        m_matches.push_back(slot);
    }
    return true;
}

bool CNetworkManagerService::ReadActive(sd_bus_message* m) {
    // Filled apart and moved to m_active at the end, so a reply that breaks off leaves the old
    // state whole.
    std::map<std::string, CActive> active;
    if (Bus().sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}") < 0) return false;
    while (Bus().sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}") > 0) {
        const char* path = nullptr;
        if (Bus().sd_bus_message_read(m, "o", &path) < 0) return false;
        if (Bus().sd_bus_message_enter_container(m, 'a', "{sa{sv}}") < 0) return false;
        while (Bus().sd_bus_message_enter_container(m, 'e', "sa{sv}") > 0) {
            const char* interface = nullptr;
            if (Bus().sd_bus_message_read(m, "s", &interface) < 0) return false;
            if (std::strcmp(interface, kActive) != 0) {
                if (Bus().sd_bus_message_skip(m, "a{sv}") < 0) return false;
            } else {
                CActive& entry = active[path];
                if (Bus().sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return false;
                while (Bus().sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                    const char* key = nullptr;
                    if (Bus().sd_bus_message_read(m, "s", &key) < 0) return false;
                    const char* connection = nullptr;
                    // The reads take place inside the conditions. Connection and State are taken
                    // when their type fits; the skip is reached for the other keys and for a value
                    // whose read failed.
                    if (std::strcmp(key, "Connection") == 0 &&
                        Bus().sd_bus_message_read(m, "v", "o", &connection) >= 0) {
                        entry.connection = connection;
                    } else if (std::strcmp(key, "State") != 0 ||
                               Bus().sd_bus_message_read(m, "v", "u", &entry.state) < 0) {
                        if (Bus().sd_bus_message_skip(m, "v") < 0) return false;
                    }
                    if (Bus().sd_bus_message_exit_container(m) < 0) return false;
                }
                if (Bus().sd_bus_message_exit_container(m) < 0) return false;
            }
            if (Bus().sd_bus_message_exit_container(m) < 0) return false;
        }
        // The first exit leaves the object's interfaces, the second its entry in the outer array.
        if (Bus().sd_bus_message_exit_container(m) < 0 ||
            Bus().sd_bus_message_exit_container(m) < 0) {
            return false;
        }
    }
    m_active = std::move(active);
    return true;
}

const CNetworkManagerService::CProfile* CNetworkManagerService::Profile(
    const std::string& entry) const {
    // Ids are not checked for being unique. Of two the same, the first one read is given here,
    // while HangUp goes through both.
    for (const CProfile& profile : m_profiles) {
        if (profile.id == entry) return &profile;
    }
    return nullptr;
}

// Takes activations still coming up as well, so that HangUp can stop them; those already going
// down need no request.
std::vector<std::string> CNetworkManagerService::ActivePaths(const std::string& connection) const {
    std::vector<std::string> paths;
    for (const auto& [path, active] : m_active) {
        if (active.connection == connection &&
            (active.state == kActivating || active.state == kActivated)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Stricter than ActivePaths: an activation on its way does not count until it reaches kActivated.
bool CNetworkManagerService::IsActive(const std::string& entry) const {
    const CProfile* profile = Profile(entry);
    if (!profile) return false;
    return std::any_of(m_active.begin(), m_active.end(), [&](const auto& item) {
        return item.second.connection == profile->path && item.second.state == kActivated;
    });
}

bool CNetworkManagerService::Dial(const std::string& entry) {
    const CProfile* profile = Profile(entry);
    // A request cancelled before its answer is still followed until the answer comes.
    if (!m_bus || m_fd < 0 || m_dialling || m_dial.call || !profile) return false;
    // m_dialling and m_dial.call together tell the stage. Both set: the answer is awaited. Only
    // m_dialling: m_dial.active is followed. Only the call: the dial was cancelled or timed out
    // and its late answer must still be dealt with.
    m_dial = {};
    m_dial.entry = entry;
    m_dial.connection = profile->path;
    // The two "/" stand for the device and the specific object and leave the choice of both to
    // NetworkManager.
    const int r = Bus().sd_bus_call_method_async(
        m_bus, &m_dial.call, kService, kManagerPath, kManager, "ActivateConnection",
        &CNetworkManagerService::OnActivateReply, this, "ooo", profile->path.c_str(), "/", "/");
    if (r < 0) {
        m_dial = {};
        return false;
    }
    m_dialling = true;
    // One timer covers the whole attempt, from this request until EndDial, not only the wait for
    // the answer.
    Loop().SetTimer(Handle(), kDialTimer, static_cast<UINT>(m_dialTimeout.count()));
    Post([](IDialUpServiceObserver& o) { o.OnDialState(kDialOpenPort, 0, ""); });
    Arm();
    return true;
}

void CNetworkManagerService::CancelDial() {
    if (!m_dialling) return;
    // A request still under way is hung up when its answer comes (OnActivated).
    if (!m_dial.call && !m_dial.active.empty()) Deactivate(m_dial.active, false);
    // While the call is open m_dial has to stay, because OnActivated needs the slot; clearing it
    // would also let Dial start a second request.
    if (!m_dial.call) m_dial = {};
    EndDial();
    Arm();
}

// An empty entry means all the dialled profiles. True promises one OnHangUpEnded when the last
// answer is in; a second call before that is refused.
bool CNetworkManagerService::HangUp(const std::string& entry) {
    if (!m_bus || m_fd < 0 || m_hangUps > 0) return false;
    std::vector<std::string> paths;
    for (const CProfile& profile : m_profiles) {
        if (!entry.empty() && profile.id != entry) continue;
        for (const std::string& path : ActivePaths(profile.path)) paths.push_back(path);
    }
    if (paths.empty()) return false;
    // Left from the hang-up before; OnHungUp keeps only the first failure it meets, so an old one
    // would hide it.
    m_hangUpFailure.clear();
    for (const std::string& path : paths) Deactivate(path, true);
    Arm();
    return m_hangUps > 0;
}

void CNetworkManagerService::Deactivate(const std::string& active, bool tellWhenDone) {
    const int r = Bus().sd_bus_call_method_async(
        m_bus, nullptr, kService, kManagerPath, kManager, "DeactivateConnection",
        tellWhenDone ? &CNetworkManagerService::OnDeactivateReply : nullptr, this, "o",
        active.c_str());
    // Only a request that went out is counted, since only that one can bring the OnHungUp that
    // counts it down again.
    if (tellWhenDone && r >= 0) ++m_hangUps;
}

// Leaves m_dial alone, as a request may still be open in it; callers clear it where that is right.
void CNetworkManagerService::EndDial() {
    m_dialling = false;
    Loop().KillTimer(Handle(), kDialTimer);
}

void CNetworkManagerService::OnActivated(sd_bus_message* reply) {
    // The unref gives back null, so this releases the slot and marks the request as answered; Dial
    // may be used again once m_dialling is false too.
    m_dial.call = Bus().sd_bus_slot_unref(m_dial.call);
    const sd_bus_error* error = Bus().sd_bus_message_get_error(reply);
    if (error) {
        if (!m_dialling) return;  // cancelled before the answer: nothing was started
        const int code = Bus().sd_bus_message_get_errno(reply);
        // Copied, because the error belongs to the reply, which is gone by the time the posted
        // event runs.
        std::string reason = error->message ? error->message : "";
        m_dial = {};
        EndDial();
        Post([code, reason](IDialUpServiceObserver& o) { o.OnDialRefused(code, reason); });
        return;
    }
    const char* active = nullptr;
    // "/" is the path that names no object, so an unreadable answer counts as no activation.
    if (Bus().sd_bus_message_read(reply, "o", &active) < 0) active = "/";
    if (!m_dialling) {  // cancelled while NetworkManager was starting it
        if (std::strcmp(active, "/") != 0) Deactivate(active, false);
        m_dial = {};
        return;
    }
    // Should this be "/", the refresh finds no such activation, and FollowDial ends the dial with
    // error 1.
    m_dial.active = active;
    // The answer may come after the first states; the next refresh tells where it stands.
    Refresh();
}

void CNetworkManagerService::FollowDial(std::uint32_t state, std::uint32_t reason) {
    // The same state can come from the signal and from a refresh; only the first is told to the
    // observer.
    if (!m_dialling || state == m_dial.state) return;
    m_dial.state = state;
    if (state == kActivating) {
        Post([](IDialUpServiceObserver& o) { o.OnDialState(kDialConnectDevice, 0, ""); });
    } else if (state == kActivated) {
        EndDial();
        // With m_dial.active empty, later signals of this connection no longer count as part of a
        // dial; its end then shows as OnLinksChanged.
        m_dial = {};
        Post([](IDialUpServiceObserver& o) { o.OnDialState(kDialConnected, 0, ""); });
    } else if (state == kDeactivating || state == kDeactivated) {
        EndDial();
        m_dial = {};
        // An activation that ends without a reason has failed all the same.
        const int error = reason > 1 ? static_cast<int>(reason) : 1;
        // Reason 10 gives error 10 and the text about the login, while 0 or 1 gives error 1 and an
        // empty text.
        std::string text = ReasonText(reason);
        Post([error, text](IDialUpServiceObserver& o) {
            o.OnDialState(kDialDisconnected, error, text);
        });
    }
}

void CNetworkManagerService::OnStateChanged(const std::string& path, std::uint32_t state,
                                            std::uint32_t reason) {
    // The signal is followed before the refresh because it carries the reason. A refresh passes 0,
    // which would leave a failure unexplained.
    if (m_dialling && path == m_dial.active) FollowDial(state, reason);
    Refresh();
}

void CNetworkManagerService::Refresh() {
    // One request at a time. Five signals during an open request lead to a single further one,
    // sent when its answer is in.
    if (m_refresh) {
        m_refreshAgain = true;
        return;
    }
    if (Bus().sd_bus_call_method_async(m_bus, &m_refresh, kService, kObjectsPath, kObjectManager,
                                 "GetManagedObjects", &CNetworkManagerService::OnRefreshReply,
                                 this, "") < 0) {
        m_refresh = nullptr;
    }
}

void CNetworkManagerService::OnRefreshed(sd_bus_message* reply) {
    // Must be cleared before the Refresh below, which would otherwise only set m_refreshAgain once
    // more.
    m_refresh = Bus().sd_bus_slot_unref(m_refresh);
    // One flag for each entry, taken before and after the reading. Comparing them keeps changes of
    // wired links and of activations still under way from being told as OnLinksChanged.
    const auto activeEntries = [this] {
        std::vector<bool> active;
        for (const std::string& entry : m_entries) active.push_back(IsActive(entry));
        return active;
    };
    const std::vector<bool> before = activeEntries();
    // An error reply leaves m_active as it was, so the flags below then come out equal.
    if (!Bus().sd_bus_message_is_method_error(reply, nullptr)) ReadActive(reply);
    if (m_refreshAgain) {
        m_refreshAgain = false;
        Refresh();
    }
    // A reply that comes after ActivateConnection's was asked after the activation was made:
    // when it no longer lists the activation, that ended before its signals were followed.
    if (m_dialling && !m_dial.active.empty()) {
        const auto it = m_active.find(m_dial.active);
        FollowDial(it != m_active.end() ? it->second.state : kDeactivated, 0);
    }
    if (activeEntries() != before) Post([](IDialUpServiceObserver& o) { o.OnLinksChanged(); });
}

void CNetworkManagerService::OnHungUp(sd_bus_message* reply) {
    const sd_bus_error* error = Bus().sd_bus_message_get_error(reply);
    if (error && m_hangUpFailure.empty()) {
        m_hangUpFailure = error->message ? error->message : error->name;
    }
    // With two connections to end, the first answer brings the count from 2 to 1 and returns here;
    // the second brings it to 0 and reports for both.
    if (--m_hangUps > 0) return;
    std::string failure = m_hangUpFailure;
    Post([failure](IDialUpServiceObserver& o) { o.OnHangUpEnded(failure); });
    Refresh();
}

void CNetworkManagerService::Post(std::function<void(IDialUpServiceObserver&)> event) {
    // One message is posted for each event, and WindowProc takes one event for each message, so
    // the observer gets them in the order they were posted.
    m_events.push_back(std::move(event));
    Loop().PostMessage(Handle(), kEventMessage, 0, 0);
}

LRESULT CNetworkManagerService::WindowProc(UINT message, WPARAM wParam, LPARAM) {
    if (message == kEventMessage && !m_events.empty()) {
        // Taken off the queue before it runs, since the observer may call Dial or HangUp from it
        // and so add further events. Without an observer at that moment the event is dropped.
        auto event = std::move(m_events.front());
        m_events.pop_front();
        if (m_observer) event(*m_observer);
    } else if (message == kProcessMessage || (message == WM_TIMER && wParam == kBusTimer)) {
        // The bus timer stands for a single deadline; Arm at the end of Process sets the next one.
        if (message == WM_TIMER) Loop().KillTimer(Handle(), kBusTimer);
        Process();
    } else if (message == WM_TIMER && wParam == kDialTimer && m_dialling) {
        const auto seconds = static_cast<long long>(m_dialTimeout.count() / 1000);
        // The same steps as in CancelDial, but here the observer is told. When the answer is still
        // open, OnActivated later hangs up what it brings.
        if (!m_dial.active.empty()) Deactivate(m_dial.active, false);
        if (!m_dial.call) m_dial = {};
        EndDial();
        Post([seconds](IDialUpServiceObserver& o) {
            o.OnDialState(kDialDisconnected, ETIMEDOUT,
                          "The connection was not made within " + std::to_string(seconds) +
                              " seconds.");
        });
        Arm();
    }
    return 0;
}

void CNetworkManagerService::OnFdReady(int, std::uint32_t) {
    Process();
}

void CNetworkManagerService::Process() {
    if (!m_bus) return;
    // A bounded number of messages a turn; what is left is taken at the next.
    for (int count = 0; count < 64; ++count) {
        // Takes one step, which may run one of the static callbacks below; 0 means there is
        // nothing left to do for now.
        const int r = Bus().sd_bus_process(m_bus, nullptr);
        if (r == 0) break;
        if (r < 0) {
            OnBusLost(r);
            return;
        }
    }
    Arm();
}

// Nothing more comes: no entry is up any longer, and what waited has failed.
void CNetworkManagerService::OnBusLost(int error) {
    // Unwatched first, while m_fd still holds the descriptor.
    Loop().UnwatchFd(m_fd);
    // From here Dial, HangUp and Arm refuse. m_bus is kept, and the destructor closes it.
    m_fd = -1;
    const std::string reason = ErrorText("The connection to the system bus was lost", error);
    m_unavailable = "the connection to the system bus was lost";
    if (m_dialling) {
        if (m_dial.call) m_dial.call = Bus().sd_bus_slot_unref(m_dial.call);
        m_dial = {};
        EndDial();
        Post([error, reason](IDialUpServiceObserver& o) {
            o.OnDialState(kDialDisconnected, -error, reason);
        });
    }
    if (m_hangUps > 0) {
        // No more answers will count this down, so it is set to 0 and the one promised
        // OnHangUpEnded is posted in their place.
        m_hangUps = 0;
        Post([reason](IDialUpServiceObserver& o) { o.OnHangUpEnded(reason); });
    }
    m_active.clear();
    Post([](IDialUpServiceObserver& o) { o.OnLinksChanged(); });
}

void CNetworkManagerService::Arm() {
    if (!m_bus || m_fd < 0) return;
    const int events = Bus().sd_bus_get_events(m_bus);
    Loop().ModifyFd(m_fd, events > 0 ? static_cast<std::uint32_t>(events) : 0);
    std::uint64_t due = 0;
    // No deadline is set, or asking failed: a timer left from an earlier one must not fire.
    if (Bus().sd_bus_get_timeout(m_bus, &due) <= 0 || due == UINT64_MAX) {
        Loop().KillTimer(Handle(), kBusTimer);
        return;
    }
    const std::uint64_t now = NowUs();
    // Messages the library has already read in do not make the descriptor ready again. It then
    // reports a due time of 0, so what Process left after its 64 steps is taken up through this
    // posted message.
    if (due <= now) {
        Loop().PostMessage(Handle(), kProcessMessage, 0, 0);
        return;
    }
    // Rounded up to whole milliseconds: 1500 microseconds give 2 and 1 gives 1. Rounding down
    // would wake the loop before the deadline, with nothing yet to do.
    Loop().SetTimer(Handle(), kBusTimer, static_cast<UINT>((due - now + 999) / 1000));
}

int CNetworkManagerService::OnSignal(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* service = static_cast<CNetworkManagerService*>(self);
    // Only this signal is read for its content, two numbers and the path it came from. The others
    // just say that something changed.
    if (Bus().sd_bus_message_is_signal(message, kActive, "StateChanged")) {
        std::uint32_t state = 0, reason = 0;
        if (Bus().sd_bus_message_read(message, "uu", &state, &reason) >= 0) {
            service->OnStateChanged(Bus().sd_bus_message_get_path(message), state, reason);
        }
        return 0;
    }
    service->Refresh();
    return 0;
}

// This and the two callbacks after it only lead from the C interface back to the object, which was
// given as self when the call was sent.
int CNetworkManagerService::OnRefreshReply(sd_bus_message* message, void* self, sd_bus_error*) {
    static_cast<CNetworkManagerService*>(self)->OnRefreshed(message);
    return 0;
}

int CNetworkManagerService::OnActivateReply(sd_bus_message* message, void* self, sd_bus_error*) {
    static_cast<CNetworkManagerService*>(self)->OnActivated(message);
    return 0;
}

int CNetworkManagerService::OnDeactivateReply(sd_bus_message* message, void* self,
                                              sd_bus_error*) {
    static_cast<CNetworkManagerService*>(self)->OnHungUp(message);
    return 0;
}

}  // namespace platform
