// CMailChecker: the main window's POP3 mail checker. A pass walks through the
// mail accounts of the application database one at a time: resolve the host,
// connect, USER, PASS, STAT, QUIT, store the totals and decide from them
// whether the account has new mail. It runs on the timers of the window it is
// given, the main window's (1: the interval between passes, 2: the connect
// time-out), gets that window's socket and look-up notifications (0x8044,
// 0x8030) through HandleMessage, and writes "CheckForMail.log" when the log
// switch is on.
//
// The host is a name (looked up in the families the resolver's preference allows, the first
// address taken), a dotted address or an IPv6 address, bare or in brackets.
//
// A reply is one complete line, however the server's bytes are split over
// reads; lines of a greeting before its "+OK" line are passed over. Once
// connected, timer 2 limits the wait for each reply: a server that falls
// silent ends its account, and the pass goes on. An account may go over TLS
// (CSocketTransport): from the connect (POP3S), or after the greeting with STLS,
// before USER; then the server's certificate is checked and the user name and
// password never go in the clear.
#pragma once

#include <cstdint>
#include <string>

#include "appdb/tarnwick_db.h"
#include "foundation/file_switches.h"
#include "mail/mail_notifier.h"
#include "mail/mail_options.h"
#include "platform/socket_transport.h"
#include "platform/dial_up_backend.h"
#include "platform/exclusive_file.h"
#include "platform/resolver.h"
#include "platform/socket_address.h"
#include "platform/window.h"
#include "shell/status_lights.h"

class CMailChecker {
public:
    static constexpr platform::UINT kLookUpMessage = platform::WM_APP + 0x30;
    static constexpr platform::UINT kSelectMessage = platform::WM_APP + 0x44;
    static constexpr platform::UINT kIntervalTimer = 1;
    static constexpr platform::UINT kConnectTimer = 2;

    CMailChecker(platform::CWindow& window, CTarnwickDB& database, const CFileSwitches& files,
                 IMailNotifier& notifier, CStatusLights& lights, const IDialUpBackend& dialUp);
    ~CMailChecker();
    CMailChecker(const CMailChecker&) = delete;
    CMailChecker& operator=(const CMailChecker&) = delete;

    CMailOptions& Options() { return m_options; }
    // The connect time-out, 20000 ms unless changed.
    void SetConnectTimeout(platform::UINT milliseconds) { m_connectTimeout = milliseconds; }
    // The longest wait for a reply once connected, 20000 ms unless changed.
    void SetReplyTimeout(platform::UINT milliseconds) { m_replyTimeout = milliseconds; }

    void CheckForMail();
    // While the Settings sheet is open no pass starts.
    void SetSettingsSheetOpen(bool open) { m_settingsSheetOpen = open; }
    void CancelCheckForMail();
    // Timer 1 with "Timeout" minutes while checking is on; killed otherwise.
    // False when the timer cannot be started.
    bool RestartIntervalTimer();

    bool IsChecking() const { return m_checking; }
    // The new-mail icon's tip and desktop notice for so many new messages.
    static std::string NewMailText(std::uint32_t total);
    bool PassFailed() const { return m_error; }
    // The last pass's failure is forgotten and the mail light loses its error colour.
    void ClearError();
    std::uint32_t Total() const { return m_total; }
    bool Notified() const { return m_notified; }
    bool OpenedByChecker() const { return m_openedByChecker; }
    void SetOpenedByChecker(bool opened) { m_openedByChecker = opened; }

    // The main window's messages; true for those of the checker.
    bool HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

private:
    void StartMailCheck();
    void OnGetHostByNameMail(platform::HANDLE handle, platform::LPARAM info);
    void OpenSocketMail();
    void OnSelectMail(platform::SOCKET socket, platform::LPARAM info);
    void OnReadMail();
    void OnReplyLine(const std::string& line);
    void SendMailCommand();
    void StartTls();
    // One step of the handshake; true when it ended and the greeting may follow at once.
    bool ContinueTls();
    // Logs why the TLS session failed (in the handshake or after it) and ends the account.
    void FailTls(const std::string& reason);
    void Send(std::string command, int nextState);
    bool CheckNextMailAccount();
    void NotifyNewMail(std::uint32_t newMessages);
    void OnTimer2();
    void ArmReplyTimer();
    void FailAccount();
    void CloseMailSocket();
    void KillTimer2();
    void Log(const std::string& text);

    // Not owned: the main window's hidden window, database, file switches, lights and dial-up
    // backend, and the mail group (the notifier) that owns this checker; all outlive it.
    platform::CWindow& m_window;
    CTarnwickDB& m_database;
    const CFileSwitches& m_files;
    IMailNotifier& m_notifier;
    CStatusLights& m_lights;
    const IDialUpBackend& m_dialUp;
    CMailOptions m_options;
    platform::UINT m_connectTimeout = 20000;
    platform::UINT m_replyTimeout = 20000;

    bool m_settingsSheetOpen = false;
    bool m_checking = false;
    bool m_found = false;
    bool m_error = false;
    bool m_accountFailed = false;
    std::uint32_t m_total = 0;
    bool m_notified = false;
    bool m_noticeDue = false;  // this pass made the new-mail sound's decision: tell the desktop
    bool m_openedByChecker = false;
    int m_state = 0;
    std::string m_sendBuffer;
    bool m_sendingSecret = false;  // the rest of the password's command is still to go
    std::string m_received;  // bytes of a reply line not yet complete
    platform::SOCKET m_socket = platform::INVALID_SOCKET;
    platform::CSocketTransport m_transport;
    platform::HANDLE m_lookUp = 0;
    platform::CHostEntry m_hostEntry;
    platform::CSocketAddress m_peer;
    bool m_connectTimerArmed = false;  // timer 2 limits the connect
    bool m_replyTimerArmed = false;    // timer 2 limits the wait for a reply
    platform::CExclusiveFile m_log;
    CMailAccount m_account;
};
