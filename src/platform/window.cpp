#include "platform/window.h"

#include "platform/event_loop.h"

namespace platform {

CWindow::CWindow(CEventLoop& loop, std::string name)
    : m_loop(loop), m_name(std::move(name)), m_handle(loop.AddWindow(this)) {}

CWindow::~CWindow() {
    m_loop.RemoveWindow(m_handle);
}

}  // namespace platform
