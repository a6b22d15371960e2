// Test aids for tests that run a function through the main window: a main view that shows
// nothing and counts its closing, and a message box that records its texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"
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

class CRecordingBox : public IMessageBox {
public:
    void Show(std::string_view text, EMessageIcon) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};
