// CConsoleView: the main window of the headless front end. It has no tabs to
// draw; when the window is closed at the end of a run it ends the loop.
#pragma once

#include "platform/event_loop.h"
#include "shell/main_view.h"

class CConsoleView : public IMainView {
public:
    explicit CConsoleView(platform::CEventLoop& loop) : m_loop(loop) {}
    void ShowBusy(bool) override {}
    void ShowOutput(int) override {}
    void ShowExpanded(bool) override {}
    void SelectTab(int) override {}
    void SetTitle(std::string_view) override {}
    bool IsHiddenInTray() const override { return false; }
    void DestroyWindow() override { m_loop.Quit(); }

private:
    platform::CEventLoop& m_loop;
};
