#include "cli/cli_dial.h"

#include <algorithm>
#include <chrono>

#include "cli/command_document.h"
#include "cli/machine_text.h"
#include "cli/stop_on_interrupt.h"
#include "foundation/failure_codes.h"
#include "platform/event_loop.h"
#include "shell/dial_up.h"

namespace {

// The dial's states on standard error, with --verbose.
class CConsoleDialProgress : public IDialProgressView {
public:
    explicit CConsoleDialProgress(std::ostream* err) : m_err(err) {}
    void OpenDialProgress(const std::string& entry) override {
        if (m_err) *m_err << "Connecting to " << entry << "\n";
    }
    void ShowDialStatus(const std::string& text) override {
        if (m_err) *m_err << "Status: " << text << "\n";
    }
    void CloseDialProgress() override {}

private:
    std::ostream* m_err;
};

const char* JsonBool(bool value) {
    return value ? "true" : "false";
}

// Runs the loop while the condition holds; the dial and the hang-up end by themselves (the
// dial's time-out, the bus's own for a call).
template <typename TCondition>
void RunWhile(platform::CEventLoop& loop, TCondition condition) {
    while (condition() && loop.RunOnce(100)) {
    }
}

}  // namespace

bool IsDialCommand(const CCliOptions& options) {
    return !options.dial.empty() || options.hangUp || options.dialEntries;
}

std::string DialEntriesBody(bool available, std::string_view notice,
                            const std::vector<CDialEntryState>& entries) {
    std::string json = "\"available\":";
    json += JsonBool(available);
    json += ",\"notice\":" + (notice.empty() ? std::string("null") : JsonString(notice)) +
            ",\"entries\":[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) json += ',';
        json += "{\"name\":" + JsonString(entries[i].name) + ",\"active\":" +
                JsonBool(entries[i].active) + "}";
    }
    return json + "]";
}

std::string DialBody(std::string_view entry, bool done) {
    return "\"entry\":" + (entry.empty() ? std::string("null") : JsonString(entry)) +
           ",\"done\":" + JsonBool(done);
}

int RunDialCommand(CDialUp& dialer, platform::CEventLoop& loop, const CCliOptions& options,
                   ECliFormat format, std::ostream& out, std::ostream& err) {
    const bool json = format == ECliFormat::kJson || format == ECliFormat::kJsonLines;
    if (options.dialEntries) {
        std::vector<CDialEntryState> entries;
        for (const std::string& entry : dialer.Entries()) {
            entries.push_back({entry, dialer.IsActive(entry)});
        }
        if (json) {
            out << CommandDocument("dial-entries",
                                   DialEntriesBody(dialer.Available(), dialer.Notice(), entries),
                                   {.time = std::chrono::system_clock::now()});
        } else {
            if (!dialer.Available()) err << dialer.Notice() << "\n";
            out << "Entry\tActive\n";
            for (const CDialEntryState& entry : entries) {
                out << entry.name << "\t" << (entry.active ? "yes" : "no") << "\n";
            }
        }
        return exit_status::kSuccess;
    }
    const bool dial = !options.dial.empty();
    const std::string entry = dial ? options.dial : *options.hangUp;
    std::string failure;
    if (!dialer.Available()) {
        failure = dialer.Notice();
    } else if (!entry.empty() && !dialer.IsActive(entry) && !dial) {
        failure = "\"" + entry + "\" is not up";
    } else if (!entry.empty() || dial) {
        const auto& entries = dialer.Entries();
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
            failure = "there is no dial-up entry \"" + entry + "\"";
        }
    }
    bool done = false;
    if (!failure.empty()) {
        err << "tarnwick-cli: " << failure << "\n";
    } else if (dial) {
        CConsoleDialProgress progress(options.verbose ? &err : nullptr);
        dialer.SetProgressView(&progress);
        dialer.DialByName(entry);
        {
            // Ctrl+C cancels the dial, which hangs up what was started.
            CStopOnInterrupt interrupt(loop, [&dialer] { dialer.CancelDial(); });
            RunWhile(loop, [&] { return dialer.IsDialling(); });
        }
        dialer.SetProgressView(nullptr);
        done = dialer.LastOutcome() == CDialUp::kConnected;
        failure = dialer.LastFailure();  // the message box has shown it
    } else if (dialer.HangUp(entry)) {
        RunWhile(loop, [&] { return dialer.HangingUp(); });
        failure = dialer.LastFailure();  // shown
        done = failure.empty();
    } else {
        failure = "no dial-up entry is up";
        err << "tarnwick-cli: " << failure << "\n";
    }
    if (!done && failure.empty()) failure = "the dial was cancelled";
    if (json) {
        out << CommandDocument(dial ? "dial" : "hang-up", DialBody(entry, done),
                               {.text = failure,
                                .status = done ? exit_status::kSuccess : exit_status::kFailed,
                                .time = std::chrono::system_clock::now()});
    }
    return done ? exit_status::kSuccess : exit_status::kFailed;
}
