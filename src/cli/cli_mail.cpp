/*
 * Runs the mail commands of tarnwick-cli without a window. RunMailCommand picks one command from
 * the options; the keep-alive attempt comes before the database is opened, the others after it.
 * The mail check and the keep-alive attempt start work that completes in the event loop, so their
 * functions turn the loop themselves until that work is over. Results go to out as text or, for
 * the commands that have a JSON form, into body when the caller gives one.
 */
#include "cli/cli_mail.h"

#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <string>

#include "cli/command_document.h"
#include "foundation/failure_codes.h"
#include "mail/mail_accounts_model.h"
#include "mail/mail_checker.h"
#include "mail/mail_group.h"
#include "platform/event_loop.h"
#include "shell/tarnwick_dlg.h"

namespace {

// Prints one line per account as the pass checks it; or, with a list, keeps the results.
class CConsoleMailFrontEnd : public CQuietMailFrontEnd {
public:
    // A null results selects printing. The stream and the list stay the caller's and must outlive
    // this object, which holds just a reference and a pointer to them.
    CConsoleMailFrontEnd(std::ostream& out, std::vector<CMailAccountResult>* results)
        : m_out(out), m_results(results) {}
    void AccountChecked(const CMailAccountResult& result) override {
        if (m_results) {
            // CheckMail builds the JSON body from this list once the pass is over, so nothing may
            // reach out in this mode.
            m_results->push_back(result);
            return;
        }
        m_out << result.account << "\t";
        // A failed account has two columns, its name and the word, where a checked one has five;
        // its totals are left out.
        if (result.failed) {
            m_out << "failed\n";
            return;
        }
        m_out << result.messages << " messages\t" << result.bytes << " bytes\t"
              << result.newMessages << " new\t" << result.newBytes << " new bytes\n";
    }

private:
    std::ostream& m_out;
    std::vector<CMailAccountResult>* m_results;
};

// Accepts the text only if the whole of it is a decimal number in the range: "110x" stops before
// the end, while "", " 110" and "+110" give no number at all. On false, value may already be
// changed: "70000" with a limit of 65535 leaves 70000 there.
bool ParseNumber(const std::string& text, long low, long high, long& value) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && value >= low && value <= high;
}

// The password: one line of standard input, asked for without echo on a terminal.
bool ReadPassword(std::istream& in, std::ostream& err, std::string& password) {
    // Input from a pipe, a file or another stream is read without a prompt and without touching
    // terminal settings.
    const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // The prompt goes to err, which keeps standard output free of it.
        err << "Password: " << std::flush;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // The outcome is kept instead of returned at once, because the terminal's settings have to be
    // put back first.
    const bool read = static_cast<bool>(std::getline(in, password));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << "\n";
    }
    // A line ended by CR LF leaves the CR behind after getline, and it would otherwise become part
    // of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return read;
}

// Checks everything that came on the command line before it asks for the password, and stores the
// account last, so a usage error leaves the database as it was. The parser delivers four words or
// none, hence the fixed indexes 0 to 3.
int AddMailAccount(CTarnwickDlg& dlg, const CCliOptions& options, std::istream& in,
                   std::ostream& err) {
    CMailAccount account;
    account.account = options.addMailAccount[0];
    account.host = options.addMailAccount[1];
    account.userName = options.addMailAccount[3];
    long port = 0;
    if (!ParseNumber(options.addMailAccount[2], 1, 65535, port)) {
        err << "tarnwick-cli: the port must be a number from 1 to 65535\n";
        return exit_status::kUsage;
    }
    account.port = static_cast<std::int32_t>(port);
    // Without --mail-security the port decides: 995 gives kMailPop3s, 110 or another port
    // kMailPlain. A given word wins over the port, so this line has to follow the parsing of the
    // port.
    account.security = options.mailSecurity.value_or(port == 995 ? kMailPop3s : kMailPlain);
    if (account.account.empty() || account.host.empty() || account.userName.empty()) {
        err << "tarnwick-cli: the profile, host and user name must not be empty\n";
        return exit_status::kUsage;
    }
    if (!ReadPassword(in, err, account.password) || account.password.empty()) {
        err << "tarnwick-cli: no password on standard input\n";
        return exit_status::kUsage;
    }
    CMailAccountsModel accounts(dlg.Database());
    // The record is found by its exact name: a profile differing only in case would change nothing.
    for (const std::string& stored : accounts.Accounts()) {
        // With "work" stored, "Work" is refused here, while "work" itself passes and goes on to
        // the update.
        if (stored != account.account && strcasecmp(stored.c_str(), account.account.c_str()) == 0) {
            err << "tarnwick-cli: the mail account \"" << stored << "\" differs from \""
                << account.account
                << "\" only in letter case; give its name as it is stored to update it\n";
            return exit_status::kFailed;
        }
    }
    accounts.SetFields(account);
    if (!accounts.Apply()) return exit_status::kFailed;
    return exit_status::kSuccess;
}

// Makes one pass and returns when it has ended. The time-out text is judged here, since the option
// parser takes it as it stands; without the option the default set below remains.
int CheckMail(CTarnwickDlg& dlg, CMailGroup& mail, const CCliOptions& options, std::ostream& out,
              std::ostream& err, std::string* body) {
    long timeout = 20000;
    if (!options.connectTimeout.empty() &&
        !ParseNumber(options.connectTimeout, 1, 3600000, timeout)) {
        err << "tarnwick-cli: --connect-timeout needs milliseconds from 1 to 3600000\n";
        return exit_status::kUsage;
    }
    std::vector<CMailAccountResult> results;
    CConsoleMailFrontEnd frontEnd(out, body ? &results : nullptr);
    // The front end lives on this function's stack, so it has to be detached again before the
    // return.
    mail.SetFrontEnd(&frontEnd);
    CMailChecker& checker = mail.Checker();
    checker.Options().checkForNewMail = true;  // the command asks for this one pass
    checker.SetConnectTimeout(static_cast<platform::UINT>(timeout));
    checker.CheckForMail();
    // Turns the event loop, in which the pass makes its progress, until the checker is done or
    // RunOnce returns false.
    while (checker.IsChecking() && dlg.Loop().RunOnce(10)) {
    }
    // Reached with a pass still going when the loop gave up first; it is cancelled before the
    // front end goes away.
    if (checker.IsChecking()) checker.CancelCheckForMail();
    mail.SetFrontEnd(nullptr);
    if (body) *body = MailCheckBody(results);
    // With a body the sentence moves to err, so that it can't mix with the JSON document on
    // standard output.
    if (checker.PassFailed()) (body ? err : out) << "The mail check ended with an error.\n";
    return checker.PassFailed() ? exit_status::kFailed : exit_status::kSuccess;
}

// The rows the New Mail window would show: a heading line, then one line per account.
int ListNewMail(CTarnwickDlg& dlg, CMailGroup& mail, std::ostream& out, std::string* body) {
    // The window object is used for its rows alone: FillAccountRows has to run before Rows is
    // read.
    CMailDlg window(dlg.Database(), dlg.Settings(), mail.Checker().Options().leaveMailOnServer);
    window.FillAccountRows();
    const CMemoryList& rows = window.Rows();
    if (body) {
        *body = NewMailBody(rows);
        return exit_status::kSuccess;
    }
    out << "Mail Account\t# Msgs\t# Bytes\n";
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::vector<std::string>& cells = rows.Row(row);
        out << cells[0] << "\t" << cells[1] << "\t" << cells[2] << "\n";
    }
    return exit_status::kSuccess;
}

// Gives the word used in both the text and the JSON result; a state other than active or error
// reads as dark.
const char* LightText(CStatusLights::EState state) {
    switch (state) {
        case CStatusLights::kActive:
            return "active";
        case CStatusLights::kError:
            return "error";
        default:
            return "dark";
    }
}

// One tick of timer 3; waits for the attempt and the light's update that follows it.
int KeepAliveOnce(CTarnwickDlg& dlg, std::ostream& out, std::string* body, int* code) {
    CStatusLights& lights = dlg.StatusLights();
    bool updated = false;
    // Connected before KeepAlive is called, because a change made during that call is the sign
    // that an attempt has started. The handler refers to a local variable, so both ways out
    // disconnect it.
    const int connection = lights.Changed().Connect([&updated] { updated = true; });
    dlg.KeepAlive();
    if (!updated) {  // the light shows activity once an attempt starts
        lights.Changed().Disconnect(connection);
        if (body) {
            *body = KeepAliveBody(false, failure_code::kNoFailure,
                                  LightText(lights.State(CStatusLights::kKeepAlive)));
        }
        if (!body) out << "No keep-alive attempt was made.\n";
        return exit_status::kSuccess;
    }
    // Cleared to wait for a second change: the first one marked the start, the next one brings the
    // light's final state, which may come after the attempt itself has ended.
    updated = false;
    while ((dlg.KeepAliveRunning() || !updated) && dlg.Loop().RunOnce(10)) {
    }
    lights.Changed().Disconnect(connection);
    const char* light = LightText(lights.State(CStatusLights::kKeepAlive));
    if (code) *code = dlg.KeepAliveError();
    if (body) {
        *body = KeepAliveBody(true, dlg.KeepAliveError(), light);
    } else {
        out << "Keep alive: error code " << dlg.KeepAliveError() << ", light " << light << "\n";
    }
    return dlg.KeepAliveError() == failure_code::kNoFailure ? exit_status::kSuccess
                                                            : exit_status::kFailed;
}

}  // namespace

// RunMailCommand treats whatever it doesn't recognise as --check-mail, so callers should ask here
// first, and a new mail command has to be added in both places.
bool IsMailCommand(const CCliOptions& options) {
    return options.checkMail || !options.addMailAccount.empty() || options.newMail ||
           options.markMailRead || options.startMailClient || options.keepAlive;
}

int RunMailCommand(CTarnwickDlg& dlg, CMailGroup* mail, const CCliOptions& options,
                   std::istream& in, std::ostream& out, std::ostream& err, std::string* body,
                   int* code) {
    if (options.keepAlive) return KeepAliveOnce(dlg, out, body, code);
    dlg.Database().OpenDatabase();
    if (!dlg.Database().IsDatabaseOpen()) return exit_status::kFailed;
    if (!options.addMailAccount.empty()) return AddMailAccount(dlg, options, in, err);
    // Stands after --add-mail-account, which needs the database but no mail group; the commands
    // below all use the group.
    if (!mail) {
        err << "tarnwick-cli: this build has no mail checker\n";
        return exit_status::kUsage;
    }
    if (options.newMail) return ListNewMail(dlg, *mail, out, body);
    if (options.markMailRead) {
        mail->MarkMailAsRead();
        return exit_status::kSuccess;
    }
    if (options.startMailClient) {
        mail->StartMailClient();
        return exit_status::kSuccess;
    }
    return CheckMail(dlg, *mail, options, out, err, body);
}
