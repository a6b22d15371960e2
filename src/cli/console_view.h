// CConsoleView: the main window of the headless front end. It has no tabs to
// draw; when the window is closed at the end of a run it ends the loop. Titles go to the
// status stream when one is given.
#pragma once

#include <ostream>

#include "cli/console_outputs.h"
#include "platform/event_loop.h"
#include "shell/main_view.h"

class CConsoleView : public IMainView {
public:
    explicit CConsoleView(platform::CEventLoop& loop, std::ostream* titles = nullptr)
        : m_loop(loop), m_titles(titles) {}
    void ShowBusy(bool) override {}
    void ShowOutput(int) override {}
    void ShowExpanded(bool) override {}
    void SelectTab(int) override {}
    void SetTitle(std::string_view title) override {
        if (m_titles) *m_titles << "Title: " << ToTerminalText(title) << '\n' << std::flush;
    }
    bool IsHiddenInTray() const override { return false; }
    void RestoreFromTray() override {}
    void DestroyWindow() override { m_loop.Quit(); }

private:
    // Not owned: the application object's loop and the caller's stream for the titles (none: not
    // written), which outlive the view.
    platform::CEventLoop& m_loop;
    std::ostream* m_titles;
};
