// CDialUp: the main window's side of dial-up networking, on the platform's dial-up service:
// whether dial-up is offered this run (and the notice that says why not), the entries of the
// Dial menus, the connection tests of the mail accounts and of keep-alive, and a dial with its
// progress window: the dialling flag and the tray's dialling picture while it runs, the state
// texts, the failure messages, and the mail check that follows a connection. Also the hang-up
// of an active entry.
//
// It keeps references to the database and the status lights of the main window and to the
// service, none of which it owns; the progress view and the handlers are the front end's.
// Without a service, without entries, or with the features switched off, it is the disabled
// state: no entries, nothing dialling, every connection test true.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appdb/tarnwick_db.h"
#include "foundation/change_signal.h"
#include "platform/dial_up_backend.h"
#include "platform/dial_up_service.h"
#include "shell/status_lights.h"

// The progress window of a dial ("Connecting to"): its title the entry, its status line.
class IDialProgressView {
public:
    virtual void OpenDialProgress(const std::string& entry) = 0;
    virtual void ShowDialStatus(const std::string& text) = 0;
    virtual void CloseDialProgress() = 0;

protected:
    ~IDialProgressView() = default;
};

class CDialUp : public IDialUpBackend, private IDialUpServiceObserver {
public:
    // The text of a dial state in the progress window ("Undefined Error Code" for others).
    static const char* StateText(int state);

    CDialUp(CTarnwickDB& database, CStatusLights& lights);
    ~CDialUp();
    CDialUp(const CDialUp&) = delete;
    CDialUp& operator=(const CDialUp&) = delete;

    // Before the start-up: the platform's service, none when it has none.
    void SetService(IDialUpService* service);
    // The start-up: dial-up is offered for the run when the features are not switched off
    // and the service can dial and has entries. Notice says why it is not ("" when it is, or
    // when no service was looked for).
    void Start(bool switchedOff);
    bool Available() const { return m_available; }
    const std::string& Notice() const { return m_notice; }

    // IDialUpBackend
    std::vector<std::string> Entries() const override;
    bool IsDialling() const override { return m_dialling; }
    bool IsRequiredConnectionActive(const std::string& account) const override;

    bool IsActive(const std::string& entry) const;
    bool AnyActive() const;

    // The front end's progress window (none: the dial shows none), the modal flag of the main
    // window while a dial runs, and what follows a connection (the mail check).
    void SetProgressView(IDialProgressView* view) { m_view = view; }
    void SetModalHandler(std::function<void(bool)> handler) { m_setModal = std::move(handler); }
    void SetConnectedHandler(std::function<void()> handler) { m_connected = std::move(handler); }

    // Dials entry number index / the entry of exactly this name; nothing when there is no
    // such entry, dial-up is not offered or a dial runs.
    void DialEntry(int index);
    void DialByName(const std::string& name);
    // The "Dial" key of the command line: dials the entry, and then, once the dial has ended
    // (at once when nothing was dialled), does the rest of the start.
    void DialByNameThen(const std::string& name, std::function<void()> then);
    // The progress window's Cancel: whatever was started is hung up; no mail check follows.
    void CancelDial();
    // Hangs up the entry's connection ("" every active entry); false when none is active.
    bool HangUp(const std::string& entry);
    bool HangingUp() const { return m_hangingUp; }

    // How the last dial ended: connected, or the message it showed.
    enum EOutcome { kNoOutcome, kConnected, kFailed, kCancelled };
    EOutcome LastOutcome() const { return m_outcome; }
    const std::string& LastFailure() const { return m_failure; }

    // Emitted when dialling starts or ends, a hang-up ends, or an entry goes up or down.
    CChangeSignal& Changed() { return m_changed; }

private:
    void OnDialState(int state, int error, const std::string& reason) override;
    void OnDialRefused(int error, const std::string& reason) override;
    void OnHangUpEnded(const std::string& reason) override;
    void OnLinksChanged() override;
    void EndDial(EOutcome outcome, const std::string& failure);

    // Not owned: the database and the lights are the main window's (CTarnwickDlg), made before this
    // dialer and gone after it.
    CTarnwickDB& m_database;
    CStatusLights& m_lights;
    // Not owned: the application object's service, which outlives the main window and this dialer.
    IDialUpService* m_service = nullptr;
    bool m_available = false;
    std::string m_notice;
    bool m_dialling = false;
    bool m_hangingUp = false;
    EOutcome m_outcome = kNoOutcome;
    std::string m_failure;
    // Not owned: the front end's progress view, set for a dial and reset (nullptr) before it goes.
    // The handlers below are the front end's too and capture only what outlives the dialer.
    IDialProgressView* m_view = nullptr;
    std::function<void(bool)> m_setModal;
    std::function<void()> m_connected;
    std::function<void()> m_afterDial;
    CChangeSignal m_changed;
};
