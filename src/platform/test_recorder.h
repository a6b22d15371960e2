// Test aid: a window that records every message it receives, and a bounded
// loop runner. Used by the tests of the platform layer and of the engines.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/event_loop.h"
#include "platform/window.h"

namespace platform {

struct CReceived {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CTestRecorder : public CWindow {
public:
    explicit CTestRecorder(CEventLoop& loop) : CWindow(loop, "Recorder") {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        if (onMessage) onMessage(message, wParam, lParam);
        return static_cast<LRESULT>(wParam) * 2;
    }
    std::vector<CReceived> received;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;
};

// Runs the loop until the condition holds or the time is up; returns the condition.
template <typename Condition>
bool RunUntil(CEventLoop& loop, Condition done,
              std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) loop.RunOnce(10);
    return done();
}

// Runs the loop for a while, for tests that check that nothing arrives.
inline void RunFor(CEventLoop& loop, std::chrono::milliseconds span) {
    auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) loop.RunOnce(5);
}

}  // namespace platform
