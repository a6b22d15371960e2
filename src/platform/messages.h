// Message numbers and parameter types of the windows of the event loop.
#pragma once

#include <cstdint>

namespace platform {

using HWND = std::uint32_t;  // 0 is no window
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HANDLE = std::uint32_t;  // look-up request handle; 0 is none
using SOCKET = int;

constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_APP = 0x8000;

// Socket notification events (low half of lParam), error in the high half.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr LPARAM MakeSelectParam(long event, int error) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(error) << 16) |
                               (static_cast<std::uint32_t>(event) & 0xFFFF));
}
constexpr long SelectEvent(LPARAM lParam) {
    return static_cast<long>(lParam & 0xFFFF);
}
constexpr int SelectError(LPARAM lParam) {
    return static_cast<int>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF);
}

}  // namespace platform
