// Test aid for the tests of pages and launchers: a main window without widgets, with a settings
// file of its own and a view that records what the window asks of it.
#pragma once

#include <string>

#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "shell/main_view.h"
#include "shell/settings.h"
#include "shell/tarnwick_dlg.h"

class CRecordingMainView : public IMainView {
public:
    void ShowBusy(bool busy) override { this->busy = busy; }
    void ShowOutput(int index) override { output = index; }
    void ShowExpanded(bool expanded) override { this->expanded = expanded; }
    void SelectTab(int index) override { tab = index; }
    void SetTitle(std::string_view text) override { title = text; }
    bool IsHiddenInTray() const override { return false; }
    void DestroyWindow() override { destroyed = true; }
    bool busy = false;
    bool expanded = false;
    bool destroyed = false;
    int output = -1;
    int tab = -1;
    std::string title;
};

struct CDlgTestScope {
    platform::CTempFolder folder{"tarnwick-dlg-"};
    platform::CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
    platform::CEventLoop loop;
    CRecordingMainView view;
    CTarnwickDlg dlg{loop, view, settings};
};
