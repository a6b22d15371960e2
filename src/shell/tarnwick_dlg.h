// CTarnwickDlg: the logic of the main window without its widgets. It keeps the
// table of the nine functions, the selected tab and the function last
// launched, the busy and idle states, the Stop dispatch, the command line and
// the quit-after-run flag. Each function adds its page model, its launcher
// (Go on its tab) and its stop (the Cancel of its engines).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/outputs.h"
#include "platform/window.h"
#include "shell/function_page.h"
#include "shell/main_view.h"
#include "shell/settings.h"

class CTarnwickDlg : public platform::CWindow {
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

    // The name of a function in parameter strings ("Quote Of The Day") and its
    // tab text ("QoD"); FunctionIndex is -1 for a name that is no function.
    static std::string_view ClientName(int index);
    static std::string_view TabText(int index);
    static int FunctionIndex(std::string_view clientName);

    CTarnwickDlg(platform::CEventLoop& loop, IMainView& view, CSettings& settings);

    // Start-up: reads the window and option switches, shows the remembered tab.
    void OnInitDialog();

    // What a function brings along. The launcher runs on Go; the stop ends its engines.
    void SetPage(int index, CFunctionPage* page) { m_pages.at(index) = page; }
    void SetLauncher(int index, std::function<void()> launcher);
    void SetStopper(int index, std::function<void()> stopper);
    bool HasLauncher(int index) const;
    CFunctionPage* Page(int index) const { return m_pages.at(index); }

    void Go();
    void Stop();
    void BeginFunction();
    void EndFunction();
    // The end of an interactive run: idle state, the page's after-run request,
    // then the close request when the run was to end the program.
    void FinishFunction(int index);

    void SelectFunction(int index);
    void ProcessCommandLine(const std::string& parameters);
    static bool FilterCommandLine(std::string_view parameters, std::string_view key,
                                  std::string& result);
    static bool FilterCommandLine(std::string_view parameters, std::string_view key,
                                  std::int32_t& result);

    void OnOK() { OnCancel(); }
    void OnCancel();
    void OnClose();

    int SelectedFunction() const { return m_selected; }
    int CurrentFunction() const { return m_current; }
    void SetCurrentFunction(int index) { m_current = index; }
    bool IsBusy() const { return m_busy; }
    bool IsExpanded() const { return m_expanded; }
    bool QuitAfterRun() const { return m_quitAfterRun != 0; }
    void SetQuitAfterRun(bool quit) { m_quitAfterRun = quit ? 1 : 0; }

    ITextLine* StatusLine() const { return m_statusLine; }
    void SetStatusLine(ITextLine* statusLine) { m_statusLine = statusLine; }
    CSettings& Settings() const { return m_settings; }
    bool TraceFiles() const { return m_traceFiles; }
    bool LogFiles() const { return m_logFiles; }
    void SetTraceFiles(bool on) { m_traceFiles = on; }
    void SetLogFiles(bool on) { m_logFiles = on; }
    bool SmartAddressSplitting() const { return m_smartAddressSplitting; }
    bool DeObfuscateAddresses() const { return m_deObfuscateAddresses; }

    // The local host's name and addresses, shown in the title once known.
    void SetLocalInfo(std::string hostName, std::string addresses);
    std::string TitleSuffix() const;

  private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void ShowStatus(std::string_view text);
    void EnablePages(bool enabled);
    void OnTabChanged(int index);

    IMainView& m_view;
    CSettings& m_settings;
    ITextLine* m_statusLine = nullptr;
    std::array<CFunctionPage*, kFunctionCount> m_pages{};
    std::array<std::function<void()>, kFunctionCount> m_launchers;
    std::array<std::function<void()>, kFunctionCount> m_stoppers;

    int m_selected = kPing;
    int m_current = kNoFunction;
    bool m_busy = false;
    bool m_expanded = false;
    std::int32_t m_quitAfterRun = 0;
    bool m_traceFiles = false;
    bool m_logFiles = true;
    bool m_smartAddressSplitting = true;
    bool m_deObfuscateAddresses = true;
    std::string m_localHostName;
    std::string m_localAddresses;
};
