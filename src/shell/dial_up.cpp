/*
 * Runs one dial at a time on top of a service that answers through observer calls. Start settles
 * whether dial-up is offered, and the entry list, the connection tests and hang-up all depend on
 * that. DialEntry sets the dialling flag and asks the service. The service's states then arrive in
 * OnDialState or OnDialRefused, and success, failure and cancel all finish in EndDial. Calls that
 * arrive when no dial is running are dropped by the same flag.
 */
#include "shell/dial_up.h"

#include <algorithm>
#include <utility>

#include "foundation/message_box.h"
#include "foundation/program_trace.h"

namespace {

constexpr char kNotOffered[] = "Dial-up networking is not offered: ";
// The pseudo-entry of an account that may always be checked.
constexpr char kPermanentConnection[] = "Permanent Connection";

}  // namespace

const char* CDialUp::StateText(int state) {
    // Numbers without a case of their own, such as 18, get the default text. The strings are
    // literals, so the caller need not keep or free them.
    switch (state) {
        case 0: return "Opening Port ...";
        case 1: return "Port Opened";
        case 2: return "Dialing ...";
        case 3: return "Device Connected";
        case 4: return "All Devices Connected";
        case 5: return "Starting Authentication";
        case 6: return "Authentication Notify";
        case 7: return "Authentication Retry";
        case 8: return "Callback Requested";
        case 9: return "Change Password Requested";
        case 10: return "Projection Phase Started";
        case 11: return "Link Speed Calculation";
        case 12: return "Authentication Acknowledged";
        case 13: return "Reauthentication Started";
        case 14: return "Authenticated";
        case 15: return "Preparation For Callback";
        case 16: return "Waiting For Modem Reset";
        case 17: return "Waiting For Callback";
        case 19: return "Starting Authentication";
        case 4096: return "Interactive";
        case 4097: return "Retry Authentication";
        case 4098: return "Callback Set By Caller";
        case 4099: return "Password Expired";
        case 8192: return "Connected";
        case 8193: return "Disconnected";
        default: return "Undefined Error Code";
    }
}

CDialUp::CDialUp(CTarnwickDB& database, CStatusLights& lights)
    : m_database(database), m_lights(lights) {}

CDialUp::~CDialUp() {
    // The service outlives this object, so it must not keep a pointer to it.
    if (m_service) m_service->SetObserver(nullptr);
}

// The old service is released before the new one is observed. m_available is not worked out again
// here, so Start has to follow a change of service.
void CDialUp::SetService(IDialUpService* service) {
    if (m_service) m_service->SetObserver(nullptr);
    m_service = service;
    if (m_service) m_service->SetObserver(this);
}

// The order of the tests decides the notice: the switch goes first, and the check for no service
// must come before the calls on it. It can be run again, as each branch sets the notice afresh.
void CDialUp::Start(bool switchedOff) {
    m_available = false;
    if (switchedOff) {
        m_notice = std::string(kNotOffered) + "the dial-up features are disabled (Diagnostics)";
    } else if (!m_service) {
        m_notice.clear();  // nothing was looked for (a run of a function from the command line)
    } else if (!m_service->Unavailable().empty()) {
        m_notice = kNotOffered + m_service->Unavailable();
    } else if (m_service->Entries().empty()) {
        // Offered without entries, dial-up would hold back every mail account and keep-alive
        // on a machine whose links are all permanent.
        m_notice = std::string(kNotOffered) + "NetworkManager has no dial-up profiles";
    } else {
        m_notice.clear();
        m_available = true;
    }
}

std::vector<std::string> CDialUp::Entries() const {
    if (!m_available) return {};
    return m_service->Entries();
}

bool CDialUp::IsActive(const std::string& entry) const {
    return m_available && m_service->IsActive(entry);
}

bool CDialUp::AnyActive() const {
    const std::vector<std::string> entries = Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [this](const std::string& entry) { return IsActive(entry); });
}

bool CDialUp::IsRequiredConnectionActive(const std::string& account) const {
    // A service that can no longer tell (its bus went) lets the work it guards go ahead.
    if (!m_available || !m_service->Unavailable().empty()) return true;
    // Without an account any active entry will do, and nothing goes into the mail log.
    if (account.empty()) return AnyActive();
    m_database.WriteMailLog("Looking for Active RAS Connection\r\n");
    std::string connection;
    // The account's connections are read one by one until one is up or permanent. An account with
    // no connections skips the loop and gets false, so it counts as not connected.
    int found = m_database.GetFirstRASConnection(account, connection);
    while (found) {
        if (connection == kPermanentConnection) {
            m_database.WriteMailLog("  - " + connection + "\r\n");
            return true;
        }
        if (IsActive(connection)) {
            m_database.WriteMailLog("  - " + connection + ": Active\r\n");
            return true;
        }
        m_database.WriteMailLog("  - " + connection + ": Not Active\r\n");
        found = m_database.GetNextRASConnection(account, connection);
    }
    return false;
}

void CDialUp::DialEntry(int index) {
    WriteTrace("CTarnwickDlg::DialEntry()");
    const std::vector<std::string> entries = Entries();
    if (m_dialling || index < 0 || index >= static_cast<int>(entries.size())) return;
    // Refers into the local copy of the entries, which lasts until this method returns, whatever
    // the service does to its own list meanwhile.
    const std::string& entry = entries[static_cast<std::size_t>(index)];
    if (m_setModal) m_setModal(true);
    // Set before the service is asked, because OnDialRefused ignores calls while no dial is
    // running. A refusal made from inside Dial is therefore handled as well.
    m_dialling = true;
    m_outcome = kNoOutcome;
    m_failure.clear();
    m_lights.UpdateStatusLights(true, CStatusLights::kDialling);
    m_changed.Emit();
    if (m_view) {
        m_view->OpenDialProgress(entry);
        m_view->ShowDialStatus("Idle");
    }
    // A plain false carries no reason, so the message becomes "Undefined RasDial Error (0)". If
    // the service has already reported the refusal itself, the flag is clear by now and this call
    // does nothing.
    if (!m_service->Dial(entry)) OnDialRefused(0, "");
}

void CDialUp::DialByName(const std::string& name) {
    const std::vector<std::string> entries = Entries();
    const auto it = std::find(entries.begin(), entries.end(), name);
    if (it != entries.end()) DialEntry(static_cast<int>(it - entries.begin()));
}

void CDialUp::DialByNameThen(const std::string& name, std::function<void()> then) {
    DialByName(name);
    // A dial refused at once has already ended when DialByName returns, so the flag is clear and
    // the continuation runs below instead of waiting for an EndDial that has passed.
    if (m_dialling) {
        m_afterDial = std::move(then);
    } else if (then) {
        then();
    }
}

void CDialUp::CancelDial() {
    // After a dial has ended there is nothing to hang up, and its outcome must stay as it was.
    if (!m_dialling) return;
    m_service->CancelDial();
    EndDial(kCancelled, "");
}

bool CDialUp::HangUp(const std::string& entry) {
    if (!m_available || m_hangingUp || !m_service->HangUp(entry)) return false;
    // Set only once the service has accepted, since OnHangUpEnded is what clears it. After a
    // request that was turned down, it would block later hang-ups.
    m_hangingUp = true;
    m_changed.Emit();
    return true;
}

void CDialUp::OnDialState(int state, int error, const std::string& reason) {
    if (!m_dialling) return;
    if (m_view) m_view->ShowDialStatus(StateText(state));
    // The error is tested before the done bit, so a final state that carries an error counts as a
    // failure. m_dialling stays set until the message has been given, which turns away a new dial
    // in the meantime.
    if (error != 0) {
        const std::string text =
            !reason.empty() ? reason : "Undefined RAS Dial Error (" + std::to_string(error) + ")";
        ShowMessageBox(text, EMessageIcon::Stop);
        EndDial(kFailed, text);
    } else if (state & kDialDoneBit) {
        EndDial(kConnected, "");
    }
}

void CDialUp::OnDialRefused(int error, const std::string& reason) {
    if (!m_dialling) return;
    const std::string text =
        !reason.empty() ? reason : "Undefined RasDial Error (" + std::to_string(error) + ")";
    ShowMessageBox(text, EMessageIcon::Stop);
    EndDial(kFailed, text);
}

void CDialUp::OnHangUpEnded(const std::string& reason) {
    m_hangingUp = false;
    if (!reason.empty()) ShowMessageBox(reason, EMessageIcon::Stop);
    // Shared with the dials: the reason replaces the text of the last dial, and an empty one
    // clears it. m_outcome still tells of the dial.
    m_failure = reason;
    m_changed.Emit();
}

void CDialUp::OnLinksChanged() {
    m_changed.Emit();
}

void CDialUp::EndDial(EOutcome outcome, const std::string& failure) {
    if (m_view) m_view->CloseDialProgress();
    // The flag, the outcome and the lights are settled before any handler runs, so a handler sees
    // the dial as over and may start another.
    m_dialling = false;
    m_outcome = outcome;
    m_failure = failure;
    m_lights.UpdateStatusLights(false, CStatusLights::kDialling);
    if (m_setModal) m_setModal(false);
    m_changed.Emit();
    if (outcome == kConnected && m_connected) m_connected();
    // The continuation is taken out of the member before it is called, so it runs once and may
    // leave a new one behind for a dial of its own. It comes after the connected handler and runs
    // for failed and cancelled dials too.
    if (auto then = std::exchange(m_afterDial, nullptr)) then();
}
