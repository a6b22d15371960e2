/*
 * Checks that a signal runs its handlers in the order they were connected, lets a handler drop
 * itself during a call, and passes emitted arguments on.
 */
#include "foundation/change_signal.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChangeSignalTest, HandlersRunInOrderUntilDisconnected) {
    CChangeSignal signal;
    std::string calls;
    const int a = signal.Connect([&] { calls += 'a'; });
    signal.Connect([&] { calls += 'b'; });
    signal.Emit();
    signal.Disconnect(a);
    signal.Emit();
    // The first Emit adds "ab"; the second finds only the later handler and adds "b".
    EXPECT_EQ(calls, "abb");
}

TEST(ChangeSignalTest, AHandlerMayDisconnectItselfWhileEmitting) {
    CChangeSignal signal;
    int calls = 0;
    int id = 0;
    // The handler captures id by reference, so it sees the value assigned after Connect returns.
    id = signal.Connect([&] {
        ++calls;
        signal.Disconnect(id);
    });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(calls, 1);
}

TEST(ChangeSignalTest, ASignalWithArgumentsHandsThemToEveryHandler) {
    CSignal<int, const std::string&> signal;
    std::string calls;
    signal.Connect([&](int n, const std::string& text) { calls += std::to_string(n) + text; });
    signal.Connect([&](int n, const std::string&) { calls += std::to_string(-n); });
    signal.Emit(7, "x");
    EXPECT_EQ(calls, "7x-7");
}
