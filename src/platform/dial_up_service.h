// IDialUpService: the platform's service that dials: its entries (the connection profiles a
// person dials), which of them have an active connection, a dial with its progress, and the
// hang-up of an active connection. The program's side of dial-up (menus, the progress window,
// the connection tests of the duties) talks to it through this interface only.
//
// Everything reaches the observer from the event loop as the engines' completions do, never
// from inside a call of this interface; the observer is not owned.
#pragma once

#include <string>
#include <vector>

// The states a dial reports, with the numbers of the dialling tradition the progress window
// shows ("Opening Port ...", "Dialing ...", "Connected", "Disconnected").
enum EDialState : int {
    kDialOpenPort = 0,
    kDialConnectDevice = 2,
    kDialAuthenticate = 5,
    kDialConnected = 0x2000,
    kDialDisconnected = 0x2001,
};
constexpr int kDialDoneBit = 0x2000;

class IDialUpServiceObserver {
public:
    // The dial reached a state. error 0: no failure; otherwise the dial has failed, with the
    // service's reason in words ("" when it gave none). Connected and Disconnected end it.
    virtual void OnDialState(int state, int error, const std::string& reason) = 0;
    // The service refused the dial request itself (no permission, no such profile): its
    // code and reason. The dial has ended.
    virtual void OnDialRefused(int error, const std::string& reason) = 0;
    // A hang-up ended; reason "" when it went through.
    virtual void OnHangUpEnded(const std::string& reason) = 0;
    // The set of entries with an active connection changed.
    virtual void OnLinksChanged() = 0;

protected:
    ~IDialUpServiceObserver() = default;
};

class IDialUpService {
public:
    virtual ~IDialUpService() = default;
    // Why the service cannot dial ("" when it can): no system bus, no service on it, ...; it
    // may also become unavailable later (its bus went), and then no longer knows what is up.
    virtual const std::string& Unavailable() const = 0;
    // In the order the service gives them; read once, when the service is reached.
    virtual const std::vector<std::string>& Entries() const = 0;
    virtual bool IsActive(const std::string& entry) const = 0;
    // Starts a dial; false when the entry is unknown or a dial is in progress.
    virtual bool Dial(const std::string& entry) = 0;
    // Ends the dial in progress: whatever the service had started is hung up. No state follows.
    virtual void CancelDial() = 0;
    // Hangs up the entry's active connection ("" every active entry); false when none is active.
    virtual bool HangUp(const std::string& entry) = 0;
    virtual void SetObserver(IDialUpServiceObserver* observer) = 0;
};
