// IFunctionHost: what a function group and its pages ask of the main window: the loop, the
// settings, the status line and the outputs of each function, the table entry of each of its
// functions, the steps of a run (begin, finish, stop) and the trace and log switches.
// IDutyHost adds what the background duties (mail check, keep-alive) need: the main window's
// own window for timers and messages, the database, the status lights, the dial-up service and
// a share of the window's messages. CTarnwickDlg implements both; groups keep a reference to
// the one they need and never see the rest of the main window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/file_switches.h"
#include "foundation/host_input.h"
#include "foundation/message_box.h"
#include "foundation/monitor_output.h"
#include "foundation/outputs.h"
#include "foundation/recent_list.h"
#include "foundation/settings.h"
#include "platform/dial_up_backend.h"
#include "platform/event_loop.h"
#include "platform/window.h"
#include "shell/function_page.h"

class CStatusLights;
class CTarnwickDB;

// A group of functions, owned by the main window for its whole life.
class CFunctionGroup {
public:
    virtual ~CFunctionGroup() = default;
    // Start-up, once the pages exist and the remembered tab is shown.
    virtual void OnInitDialog() {}
};

class IFunctionHost {
public:
    enum EFunction {
        kPing = 0,
        kTraceRoute,
        kFinger,
        kWhoIs,
        kNSLookUp,
        kQuoteOfDay,
        kTime,
        kNetScanner,
        kDBScanner,
        kFunctionCount
    };
    static constexpr int kNoFunction = -1;

    // What a function brings along: its entry in the main window's table.
    struct CFunction {
        CFunctionPage* page = nullptr;
        std::function<void()> launch{};
        std::function<void()> stop{};
        std::function<std::string()> report{};
        std::function<int()> lastError{};
        // The run's answer as a JSON value that a machine document carries beside the text
        // (WhoIs: the RDAP object), on one line; empty when there is none.
        std::function<std::string()> answerJson{};
        // A double-click on a row of the function's list (the row, -1 for none).
        std::function<void(int row)> doubleClick{};
        // Whether the function's engine runs (the keep-alive duty asks it of Ping and TraceRoute).
        std::function<bool()> running{};
        // The function needs the ICMP socket: without it Go does nothing on its tab and its page
        // stays disabled after every run.
        bool needsIcmp = false;
        // The page shows a clock, which the main window keeps current while its tab is shown.
        bool showsClock = false;
        // The page takes the keys of a command line; one that does not is neither stored nor
        // shown when a command line names it.
        bool readsCommandLine = true;
    };
    // Where a function's results go; given by the front end.
    struct COutputs {
        // Not owned: the front end's, which outlive the main window and its engines.
        IListOutput* list = nullptr;
        ITextPane* pane = nullptr;
        ITextLine* statistics = nullptr;
        IRunData* data = nullptr;  // for programs (the headless front end's documents)
        IMonitorOutput* monitor = nullptr;  // Ping and TraceRoute: the rounds of a kept run
    };
    // Local Info, given by the group that owns its engine; the front end starts it at the end
    // of start-up. It runs beside the functions and does not use the busy state.
    struct CLocalInfoRun {
        std::function<void()> launch{};
        std::function<bool()> running{};
    };

    virtual platform::CEventLoop& Loop() const = 0;
    virtual CSettings& Settings() const = 0;
    virtual ITextLine* StatusLine() const = 0;
    virtual const COutputs& Outputs(int index) const = 0;
    virtual const CFileSwitches& FileSwitches() const = 0;
    // The two switches of host input that the pages follow ("Smart Address Splitting",
    // "DeObfuscate Addresses"); read at start-up, so a page keeps the reference.
    virtual const CHostInputOptions& HostInput() const = 0;

    virtual void SetFunction(int index, CFunction function) = 0;
    virtual const CFunction& Function(int index) const = 0;

    // The steps of a run: the launcher names its function, then begins (busy state) once its
    // input is good; the completion finishes. Stop is the Stop command (the running function's
    // stop); EndFunction the idle state alone.
    virtual void SetCurrentFunction(int index) = 0;
    virtual int CurrentFunction() const = 0;
    virtual void BeginFunction() = 0;
    virtual void FinishFunction(int index) = 0;
    virtual void EndFunction() = 0;
    virtual void Stop() = 0;
    // The run was to end the program; OnClose ends it.
    virtual bool QuitAfterRun() const = 0;
    virtual void OnClose() = 0;

    // The start-up probe of the ICMP socket found none.
    virtual void SetRawIcmpAvailable(bool available) = 0;
    // A message box of the start-up: it waits until the front end has shown the window, so
    // that it stands over the window and not alone before it.
    virtual void ShowStartupBox(std::string text, EMessageIcon icon) = 0;
    virtual void SetLocalInfoRun(CLocalInfoRun run) = 0;
    // The local host's name and addresses, shown in the title once known.
    virtual void SetLocalInfo(std::string hostName, std::string addresses) = 0;
    // Local Info at start-up failed: the host name found (may be empty) and the failure, shown
    // in the title and the status line.
    virtual void SetLocalInfoFailure(std::string hostName, std::string failure) = 0;

protected:
    ~IFunctionHost() = default;
};

// The launch prologue: OpenLaunch, the launcher's checks (HostEntered first where a host is
// needed), then for the functions on one host (Ping, TraceRoute, Finger, Quote Of The Day,
// Time) BeginLaunch; the engine's settings and its run follow.
//
// The first step of every launcher with a page: the function named current, its page's
// controls stored into the fields.
void OpenLaunch(IFunctionHost& host, int function, CFunctionPage& page);
// The last step, once the input is good: the item trimmed (in the caller's string, which a page
// field may be) and put at the top of the page's recent list, the page's fields shown, the run
// begun (the busy state). The launchers with two recent lists do the same by hand.
void BeginLaunch(IFunctionHost& host, CFunctionPage& page, CRecentList& recent, std::string& item);
// A launcher refuses its input with the message (an exclamation) and the Stop command, or goes
// on. Once the box is closed the keyboard focus is in the control refused (of the current
// function's page), its text selected.
void RefuseLaunch(IFunctionHost& host, std::string_view message,
                  CFunctionPage::EFocus control = CFunctionPage::EFocus::kHost);
// The host check of the launchers: an empty host is refused with "Please, enter a host name or
// address" and Stop; true when the launch goes on.
bool HostEntered(IFunctionHost& host, std::string_view text);

class IDesktopNotices;

class IDutyHost : public IFunctionHost {
public:
    // Application message 9: UpdateStatusLights(first parameter, second parameter).
    static constexpr platform::UINT kStatusLightsMessage = platform::WM_APP + 9;

    // A handler for messages of the main window that its duties own (timers and
    // notifications); true when it took the message.
    using MessageHandler = std::function<bool(platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam)>;
    // The keep-alive duty, given by the group that owns its engines: tick is one tick of
    // timer 3, running tells whether an attempt is under way.
    struct CKeepAliveRun {
        std::function<void()> tick{};
        std::function<bool()> running{};
    };

    // The main window's own window: its timers and messages.
    virtual platform::CWindow& Window() = 0;
    virtual CTarnwickDB& Database() = 0;
    virtual CStatusLights& StatusLights() = 0;
    virtual const IDialUpBackend& DialUp() const = 0;
    virtual void AddMessageHandler(MessageHandler handler) = 0;
    virtual void SetKeepAliveRun(CKeepAliveRun run) = 0;
    // The last error code of the engine that ended the last keep-alive attempt (0 = success).
    virtual std::int32_t KeepAliveError() const = 0;
    virtual void SetKeepAliveError(std::int32_t code) = 0;
    // Where the duties' desktop notices go; nullptr: nowhere.
    virtual IDesktopNotices* DesktopNotices() const = 0;

protected:
    ~IDutyHost() = default;
};
