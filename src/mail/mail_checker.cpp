/*
 * Checks the mail accounts one after another over POP3, driven by window messages, so that no call
 * waits for the network. For each account it resolves the host, connects, runs the dialogue (with
 * TLS if chosen) and takes the totals; CheckNextMailAccount() then records them and starts the
 * next account. CancelCheckForMail() ends the pass, whether it is complete or cut short. The
 * account, socket, look-up and timer are single members reused for each account, so a late message
 * has to be matched against the current handle before it is acted on.
 */
#include "mail/mail_checker.h"

#include "appdb/new_mail.h"
#include "foundation/file_header.h"
#include "foundation/program_trace.h"
#include "mail/pop3_dialogue.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/socket_errors.h"
#include "platform/socket_layer.h"
#include "platform/wipe_text.h"

using namespace platform;

namespace {

constexpr std::size_t kReadSize = 1000;
// Shares m_state with the kPop3 states, so its value has to differ from theirs.
constexpr int kTlsHandshake = 7;  // no replies until the handshake ends

// For a text shorter than the prefix, substr() returns what there is, and the comparison is false.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

CMailChecker::CMailChecker(CWindow& window, CTarnwickDB& database, const CFileSwitches& files,
                           IMailNotifier& notifier, CStatusLights& lights,
                           const IDialUpBackend& dialUp)
    : m_window(window),
      m_database(database),
      m_files(files),
      m_notifier(notifier),
      m_lights(lights),
      m_dialUp(dialUp),
      m_transport(window.Loop().Sockets()) {
    // The database now holds a pointer to m_log and a callback that captures this object. Both
    // have to be taken back before the object goes.
    m_database.SetMailLog(&m_log);
    m_database.SetConnectionCheck([this](const std::string& account) {
        return m_dialUp.IsRequiredConnectionActive(account);
    });
}

CMailChecker::~CMailChecker() {
    // A running pass is ended first, while the log is still attached, so that its socket, look-up
    // and timer do not outlive the object.
    if (m_checking) CancelCheckForMail();
    m_database.SetMailLog(nullptr);
    m_database.SetConnectionCheck(nullptr);
}

void CMailChecker::Log(const std::string& text) {
    if (m_log.IsOpen()) m_log.Write(text);
}

bool CMailChecker::RestartIntervalTimer() {
    CEventLoop& loop = m_window.Loop();
    loop.KillTimer(m_window.Handle(), kIntervalTimer);
    if (!m_options.checkForNewMail) {
        m_checking = false;
        m_notifier.EnableCheckMailCommand(false);
        return true;
    }
    // Checking switched on again: the command comes back (unless a pass runs).
    m_notifier.EnableCheckMailCommand(!m_checking);
    // A timeout below one minute counts as one minute.
    const UINT interval = MinutesToTimerInterval(m_options.timeout < 1 ? 1 : m_options.timeout);
    return loop.SetTimer(m_window.Handle(), kIntervalTimer, interval) != 0;
}

void CMailChecker::CheckForMail() {
    WriteTrace("CTarnwickDlg::CheckForMail()");
    // A tick that meets one of these conditions is dropped and not queued; the next interval tries
    // again.
    if (!m_database.IsDatabaseOpen() || m_settingsSheetOpen || !m_options.checkForNewMail ||
        m_checking || m_dialUp.IsDialling()) {
        return;
    }
    // Set before the first account starts: an account can fail inside StartMailCheck() and the
    // whole pass can end there, clearing the flag. Set afterwards, it would stay on and block
    // later passes.
    m_checking = true;
    if (m_files.logFiles && m_log.Create(ProgramFolder() + "CheckForMail.log")) {
        WriteFileHeader(m_log, "CheckForMail");
    }
    m_lights.UpdateStatusLights(true, CStatusLights::kMail);
    m_notifier.EnableCheckMailCommand(false);
    m_found = m_error = false;
    m_total = 0;
    m_database.SetLeaveMailOnServer(m_options.leaveMailOnServer);
    if (m_database.GetFirstMailAccount(m_account)) {
        StartMailCheck();
    } else {
        CancelCheckForMail();
    }
}

void CMailChecker::StartMailCheck() {
    WriteTrace("CTarnwickDlg::StartMailCheck()");
    // These go to the database when the account ends, so one that fails before its STAT reply is
    // recorded with 0 messages and 0 bytes, not with older totals.
    m_account.messages = m_account.size = 0;
    m_accountFailed = false;
    if (m_account.security < kMailPlain || m_account.security > kMailStls) {
        Log("Unknown security setting " + std::to_string(m_account.security) + "\r\n");
        // FailAccount() may already have started the next account when it returns, so m_account
        // can be another one and nothing here may go on using it.
        FailAccount();
        return;
    }
    Log("Resolving " + m_account.host + "\r\n");
    // A host given as a numeric address needs no look-up and goes straight to the socket.
    if (const std::optional<CSocketAddress> literal = CSocketAddress::FromText(m_account.host)) {
        m_peer = *literal;
        OpenSocketMail();
        return;
    }
    m_lookUp = m_window.Loop().Resolver().AsyncGetAddrInfo(m_window.Handle(), kLookUpMessage,
                                                           m_account.host, &m_hostEntry);
    if (m_lookUp == 0) {
        Log("Gethostbyname Error " + std::to_string(WSAGetLastError()) + "\r\n");
        FailAccount();
    }
}

void CMailChecker::OnGetHostByNameMail(HANDLE handle, LPARAM info) {
    WriteTrace("CTarnwickDlg::OnGetHostByNameMail()");
    // Drops the answer to a look-up that was cancelled or belongs to an earlier account. 0 means
    // that none is pending.
    if (handle == 0 || handle != m_lookUp) return;
    m_lookUp = 0;
    if (SelectError(info) != 0 || m_hostEntry.all.empty()) {
        Log("Cannot resolve " + m_account.host + "\r\n");
        FailAccount();
        return;
    }
    Log("Connecting to " + m_account.host + "\r\n");
    // Only the first address is tried; if it does not connect, the account fails.
    m_peer = m_hostEntry.all.front();
    OpenSocketMail();
}

void CMailChecker::OpenSocketMail() {
    WriteTrace("CTarnwickDlg::OpenSocketMail()");
    CSocketLayer& sockets = m_window.Loop().Sockets();
    Log("Creating Mail stream socket\r\n");
    m_socket = sockets.Socket(m_peer.Family(), SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        Log("Could not create Mail stream socket\r\n");
        FailAccount();
        return;
    }
    m_transport.Attach(m_socket);
    // Only the low 16 bits count: a stored port of 70000 connects to 4464, and -5 to 65531.
    m_peer.SetPort(static_cast<std::uint16_t>(m_account.port & 0xFFFF));
    // Events are requested before connecting, so that the outcome of the connect arrives as a
    // message.
    if (sockets.AsyncSelect(m_socket, m_window.Handle(), kSelectMessage,
                            FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR) {
        Log("Cannot set assynchronous mode\r\n");
        FailAccount();
        return;
    }
    if (sockets.Connect(m_socket, m_peer.Get(), m_peer.Length()) == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        // This error alone does not fail the account: the connect timer is armed below and the
        // result is awaited in OnSelectMail().
        if (error != 10035) {
            Log("Cannot connect to " + m_account.host + " (" + std::to_string(error) + ")\r\n");
            FailAccount();
            return;
        }
    }
    m_connectTimerArmed =
        m_window.Loop().SetTimer(m_window.Handle(), kConnectTimer, m_connectTimeout);
}

void CMailChecker::OnSelectMail(SOCKET socket, LPARAM info) {
    // Messages still queued for a socket already closed must not touch the account that is now
    // being checked.
    if (socket == INVALID_SOCKET || socket != m_socket) return;
    // Any event on the socket ends the wait for the connection. The reply timer is left running,
    // since an event is not yet an answer.
    if (m_connectTimerArmed) KillTimer2();
    if (SelectError(info) != 0) {
        Log("Error " + std::to_string(SelectError(info)) + " while connecting to " +
            m_account.host + "\r\n");
        FailAccount();
        return;
    }
    switch (SelectEvent(info)) {
        case FD_CONNECT:
            Log("Connected to " + m_account.host + "\r\n");
            m_sendBuffer.clear();
            m_received.clear();
            m_state = kPop3Greeting;
            ArmReplyTimer();
            // Replaces the greeting state by the handshake state. ContinueTls() puts the greeting
            // state back, because a POP3S server sends its greeting only inside TLS. The reply
            // timer armed above covers the handshake too.
            if (m_account.security == kMailPop3s) StartTls();
            break;
        case FD_READ:
            OnReadMail();
            break;
        case FD_WRITE:
            SendMailCommand();
            break;
        case FD_CLOSE:
            if (m_transport.Handshaking()) {
                FailTls("the server closed the connection");
                break;
            }
            // Before STAT was answered the account has no totals: a close then is a failure
            // (after QUIT it is the server's way to end the dialogue).
            if (m_state != 0 && m_state != kPop3QuitSent) {
                Log("Connection closed by " + m_account.host +
                    " before the end of the dialogue\r\n");
                FailAccount();
                break;
            }
            // True means that no account is left or the database has closed, and the caller has to
            // end the pass.
            if (CheckNextMailAccount()) CancelCheckForMail();
            break;
    }
}

void CMailChecker::OnReadMail() {
    // During a handshake the incoming data belongs to TLS. Reading goes on only when ContinueTls()
    // says that a greeting is still to come.
    if (m_transport.Handshaking() && !ContinueTls()) return;
    const int count = m_transport.Receive(m_received, kReadSize);
    if (count == CSocketTransport::kTlsError) {
        FailTls(m_transport.Error());
        return;
    }
    if (count == SOCKET_ERROR || !m_options.checkForNewMail) {
        Log("Socket Error " + std::to_string(WSAGetLastError()) + "\r\n");
        FailAccount();
        return;
    }
    // Each complete line is a reply; a line that never ends is taken whole at the read size.
    while (const std::optional<std::string> line = TakeReplyLine(m_received, kReadSize)) {
        // OnReplyLine() can send the next command, close the socket or start another account.
        // Comparing both values afterwards shows whether the remaining text still belongs to the
        // same question; a line that was merely passed over changes neither, and the loop goes on.
        const SOCKET socket = m_socket;
        const int state = m_state;
        OnReplyLine(*line);
        // A reply that ended the account, or was answered, leaves nothing to read on.
        if (m_socket != socket || m_state != state) {
            m_received.clear();
            return;
        }
    }
}

void CMailChecker::OnReplyLine(const std::string& line) {
    if (line == "\r\n") return;
    Log("(" + std::to_string(line.size()) + ") " + line + "\r\n");
    // The third argument asks for STLS. It is true only while the account demands it and the
    // connection is still plain.
    CPop3Step step =
        NextPop3Step(m_state, line, m_account.security == kMailStls && !m_transport.IsTls(),
                     m_account.userName, m_account.password);
    switch (step.action) {
        case CPop3Step::kPassOver:
            break;
        case CPop3Step::kFail:
            if (!step.reason.empty()) Log(step.reason + "\r\n");
            FailAccount();
            break;
        case CPop3Step::kSend:
            // Tested before Send(), which moves m_state on to the next state; the totals could not
            // be recognised as the STAT reply after that.
            if (m_state == kPop3StatSent) {
                m_account.messages = static_cast<std::int32_t>(step.totals.messages);
                m_account.size = static_cast<std::int32_t>(step.totals.bytes);
            }
            Send(step.command, step.nextState);
            platform::WipeText(step.command);  // it may carry the password
            break;
        case CPop3Step::kStartTls:
            StartTls();  // what came after the "+OK" line was sent in the clear: it goes
            break;
        case CPop3Step::kDone:
            // The totals are kept as the database keeps them, but counted as STAT gave them.
            Log("This account has " +
                std::to_string(static_cast<std::uint32_t>(m_account.messages)) +
                " messages for a total size of " +
                std::to_string(static_cast<std::uint32_t>(m_account.size)) + " bytes\r\n");
            m_state = 0;
            if (CheckNextMailAccount()) CancelCheckForMail();
            break;
    }
}

// Starts one step of the dialogue: the state names the reply now expected, and the reply timer
// begins anew for each command. The old buffer is wiped because it may still hold an unsent part
// of the password. What the socket does not take at once stays in m_sendBuffer for the next
// FD_WRITE.
void CMailChecker::Send(std::string command, int nextState) {
    platform::WipeText(m_sendBuffer);
    m_sendingSecret = false;
    m_sendBuffer = std::move(command);
    m_state = nextState;
    ArmReplyTimer();
    SendMailCommand();
}

void CMailChecker::SendMailCommand() {
    // Ciphertext that waited for the socket goes first.
    const bool flushed = m_transport.Flush();
    if (flushed && (m_sendBuffer.empty() || m_transport.Handshaking())) return;
    // A failed flush sends nothing and joins the error path below as SOCKET_ERROR.
    const int sent = flushed ? m_transport.Send(m_sendBuffer) : SOCKET_ERROR;
    if (sent == CSocketTransport::kTlsError) {
        FailTls(m_transport.Error());
        return;
    }
    if (sent == SOCKET_ERROR || !m_options.checkForNewMail) {
        Log("Socket Error " + std::to_string(WSAGetLastError()) + "\r\n");
        FailAccount();
        return;
    }
    const auto count = static_cast<std::size_t>(sent);
    // The password's command gets a fixed line with the count of its own bytes (the count sent
    // would give the password's length away), once, however many sends it takes; its bytes are
    // wiped once sent.
    const bool secret = m_sendingSecret || StartsWith(m_sendBuffer, "PASS");
    if (!secret) {
        Log("(" + std::to_string(count) + ") " + m_sendBuffer.substr(0, count) + "\r\n");
    } else if (!m_sendingSecret) {
        static constexpr std::string_view kMasked = "PASS SSSssst\r\n";
        Log("(" + std::to_string(kMasked.size()) + ") " + std::string(kMasked) + "\r\n");
    }
    // After a partial send the rest no longer starts with "PASS". If 5 bytes of "PASS secret\r\n"
    // have gone, "secret\r\n" remains, and only this flag keeps it out of the log on the next
    // call.
    m_sendingSecret = secret && count < m_sendBuffer.size();
    if (secret && count == m_sendBuffer.size()) {
        platform::WipeText(m_sendBuffer);
        platform::WipeText(m_account.password);  // not needed again for this account
    } else {
        m_sendBuffer.erase(0, count);
    }
}

void CMailChecker::StartTls() {
    // Set before the start, because a failure below can begin the next account, whose state must
    // not be overwritten.
    m_state = kTlsHandshake;
    if (!m_transport.StartTls(m_account.host)) {
        FailTls(m_transport.Error());
    }
}

// Carries the handshake on and returns true only when the caller should read a reply at once. That
// is the POP3S case; after STLS the greeting came before the handshake, so USER is sent from here
// and false is returned.
bool CMailChecker::ContinueTls() {
    switch (m_transport.ContinueHandshake()) {
        case CTlsClient::EStep::Pending:
            return false;
        case CTlsClient::EStep::Failed:
            FailTls(m_transport.Error());
            return false;
        case CTlsClient::EStep::Done:
            break;
    }
    Log("TLS established with " + m_account.host + " (" + m_transport.Protocol() + ")\r\n");
    if (m_account.security == kMailPop3s) {
        m_state = kPop3Greeting;
        return true;
    }
    Send("USER " + m_account.userName + "\r\n", kPop3UserSent);
    return false;
}

// The message is put together before FailAccount(), which detaches the transport and so ends the
// handshake it asks about.
void CMailChecker::FailTls(const std::string& reason) {
    Log((m_transport.Handshaking() ? "TLS handshake with " + m_account.host + " failed: "
                                   : "TLS error with " + m_account.host + ": ") +
        reason + "\r\n");
    FailAccount();
}

// Ends the account but not the pass: the next account is still tried. m_error is kept for the
// whole pass and reaches the status lights at its end, while m_accountFailed is cleared for each
// account.
void CMailChecker::FailAccount() {
    m_error = true;
    m_accountFailed = true;
    if (CheckNextMailAccount()) CancelCheckForMail();
}

// Can be called when neither a look-up nor a socket is open, as happens when CancelCheckForMail()
// follows CheckNextMailAccount(). The transport lets go of the socket before the socket is closed.
void CMailChecker::CloseMailSocket() {
    if (m_lookUp != 0) m_window.Loop().Resolver().CancelAsyncRequest(m_lookUp);
    m_lookUp = 0;
    if (m_socket == INVALID_SOCKET) return;
    m_transport.Detach();
    m_window.Loop().Sockets().CloseSocket(m_socket);
    m_socket = INVALID_SOCKET;
    Log("Closing CheckForMail stream Socket\r\n");
}

// The connect wait and the reply wait share one timer id, so killing it stops either. The two
// flags tell OnTimer2() which wait ran out and have to be cleared together.
void CMailChecker::KillTimer2() {
    if (!m_connectTimerArmed && !m_replyTimerArmed) return;
    m_window.Loop().KillTimer(m_window.Handle(), kConnectTimer);
    m_connectTimerArmed = m_replyTimerArmed = false;
}

void CMailChecker::ArmReplyTimer() {
    m_replyTimerArmed = m_window.Loop().SetTimer(m_window.Handle(), kConnectTimer, m_replyTimeout);
}

// Closes the current account, finished or failed, and starts the next. The socket and timer go
// first, because StartMailCheck() uses the same members again.
bool CMailChecker::CheckNextMailAccount() {
    WriteTrace("CTarnwickDlg::CheckNextMailAccount()");
    KillTimer2();
    CloseMailSocket();
    m_state = 0;
    platform::WipeText(m_account.password);
    CTarnwickDB& database = m_database;
    if (!database.IsDatabaseOpen()) return true;
    database.UpdateMailAccountCounters(m_account.account, m_account.messages, m_account.size);
    // The totals are held as signed 32-bit numbers but counted as unsigned: 3000000000 bytes are
    // kept as -1294967296 and the cast gives 3000000000 back.
    const auto messages = static_cast<std::uint32_t>(m_account.messages);
    const auto bytes = static_cast<std::uint32_t>(m_account.size);
    const CNewMail newMail = GetNewMailCounts(
        messages, bytes, static_cast<std::uint32_t>(m_account.confirmedMessages),
        static_cast<std::uint32_t>(m_account.confirmedSize), m_options.leaveMailOnServer);
    if (newMail.messages == 0) database.ResetMailAccountCounters(m_account.account);
    NotifyNewMail(newMail.messages);
    if (m_found) {
        m_notifier.UpdateAccountRow(m_account.account);
    } else {
        m_notifier.RemoveAccountRow(m_account.account);
    }
    m_notifier.AccountChecked(
        {m_account.account, messages, bytes, newMail.messages, newMail.bytes, m_accountFailed});
    if (database.GetNextMailAccount(m_account)) {
        StartMailCheck();
        // Returned even if StartMailCheck() failed at once and the pass has already ended inside
        // it, so that the callers further out do not end it a second time.
        return false;
    }
    return true;
}

// Called once for every account, also with 0 new messages. The first account with new mail decides
// about the sound for the whole pass; later ones only add to the total, so 2 and then 3 new
// messages make the tray text say 2 and then 5.
void CMailChecker::NotifyNewMail(std::uint32_t newMessages) {
    if (!m_found && newMessages > 0) {
        m_found = true;
        // m_notified lasts from pass to pass. With onlyNotifyOnce, a further pass that finds mail
        // stays silent until one without new mail clears the flag.
        if (!(m_options.onlyNotifyOnce && m_notified)) {
            m_notified = true;
            m_noticeDue = true;
            if (m_options.playASound) m_notifier.PlayMailSound(m_options.sound);
        }
    }
    if (!m_found) return;
    m_total += newMessages;
    if (m_options.showNewMailDialog) {
        m_openedByChecker = true;
        // With onlyNotifyOnce a dialog that already exists is left as it is; without that option
        // it is shown again for every account from the first with new mail on.
        if (!(m_notifier.NewMailDialogExists() && m_options.onlyNotifyOnce && m_notified)) {
            m_notifier.ShowNewMailDialog();
        }
    }
    if (m_options.addIconToTray) m_notifier.ShowNewMailTrayIcon(true, NewMailText(m_total));
}

void CMailChecker::ClearError() {
    m_error = false;
    m_lights.ClearErrors(CStatusLights::kMail);
}

std::string CMailChecker::NewMailText(std::uint32_t total) {
    return total <= 1 ? std::string("There is 1 new message for you!")
                      : "There are " + std::to_string(total) + " new messages for you!";
}

void CMailChecker::CancelCheckForMail() {
    WriteTrace("CTarnwickDlg::CancelCheckForMail()");
    KillTimer2();
    CloseMailSocket();
    platform::WipeText(m_account.password);
    m_log.Close();
    // The notice waits for the end of the pass, so that one text covers the total of all accounts
    // checked.
    if (m_found && m_noticeDue && m_options.desktopNotification) {
        m_notifier.ShowNewMailNotice(NewMailText(m_total));
    }
    m_noticeDue = false;
    // A pass without new mail takes the earlier signs back: the tray icon goes, and the next new
    // mail may sound again. The dialog is hidden only if the checker has opened it.
    if (!m_found) {
        m_notified = false;
        m_notifier.ShowNewMailTrayIcon(false, "");
        if (m_openedByChecker) m_notifier.HideNewMailDialog();
    }
    m_checking = false;
    m_lights.UpdateStatusLights(false, CStatusLights::kMail, m_error);
    m_notifier.EnableCheckMailCommand(true);
}

// A connect timeout ends the whole pass, while a missing reply fails only the current account and
// the next one is tried. A timer message that arrives after both flags were cleared does nothing.
void CMailChecker::OnTimer2() {
    if (m_connectTimerArmed) {
        Log("Timeout while connecting to " + m_account.host + "\r\n");
        CancelCheckForMail();
    } else if (m_replyTimerArmed) {
        Log("Timeout while waiting for an answer from " + m_account.host + "\r\n");
        FailAccount();
    }
}

// Returns true for the two socket messages and the two timers used here, even if the handler
// dropped a late one, and false for everything else.
bool CMailChecker::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kLookUpMessage) {
        OnGetHostByNameMail(static_cast<HANDLE>(wParam), lParam);
    } else if (message == kSelectMessage) {
        OnSelectMail(static_cast<SOCKET>(wParam), lParam);
    } else if (message == WM_TIMER && wParam == kIntervalTimer) {
        CheckForMail();
    } else if (message == WM_TIMER && wParam == kConnectTimer) {
        OnTimer2();
    } else {
        return false;
    }
    return true;
}
