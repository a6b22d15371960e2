// Test aid: a main window view that shows nothing and counts its closing, for
// tests of pages and function groups that need a CTarnwickDlg.
#pragma once

#include <string_view>

#include "foundation/test_message_box.h"
#include "shell/main_view.h"

class CQuietView : public IMainView {
public:
    void ShowBusy(bool) override {}
    void ShowOutput(int) override {}
    void ShowExpanded(bool) override {}
    void SelectTab(int) override {}
    void SetTitle(std::string_view) override {}
    bool IsHiddenInTray() const override { return false; }
    void DestroyWindow() override { ++destroyed; }
    int destroyed = 0;
};
