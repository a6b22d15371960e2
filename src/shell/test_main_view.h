// Test aid: a main window view that shows nothing and records what the window asks of it, for
// tests of pages and function groups that need a CTarnwickDlg.
#pragma once

#include <string>
#include <string_view>

#include "foundation/test_message_box.h"
#include "shell/main_view.h"

class CQuietView : public IMainView {
public:
    void ShowBusy(bool busy) override { this->busy = busy; }
    void ShowOutput(int index) override { output = index; }
    void ShowExpanded(bool expanded) override { this->expanded = expanded; }
    void SelectTab(int index) override { tab = index; }
    void SetTitle(std::string_view text) override { title = text; }
    bool IsHiddenInTray() const override { return hiddenInTray; }
    void RestoreFromTray() override {
        hiddenInTray = false;
        ++restored;
    }
    void StartMinimized() override { minimized = true; }
    void DestroyWindow() override { ++destroyed; }
    bool busy = false;
    bool expanded = false;
    bool minimized = false;
    bool hiddenInTray = false;
    int output = -1;
    int tab = -1;
    int destroyed = 0;
    int restored = 0;
    std::string title;
};
