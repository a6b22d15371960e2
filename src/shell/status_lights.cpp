#include "shell/status_lights.h"

void CStatusLights::UpdateStatusLights(bool active, int lights, bool failed) {
    if (active) {
        m_active |= lights;
        m_error &= ~lights;
    } else {
        m_active &= ~lights;
        m_error = failed ? m_error | lights : m_error & ~lights;
    }
    m_changed.Emit();
}

CStatusLights::EState CStatusLights::State(ELight light) const {
    if (m_active & light) return kActive;
    return (m_error & light) ? kError : kDark;
}

std::string CStatusLights::TrayTip(bool busy) const {
    if (m_active & kDialling) return "I'm dialing your connection!";
    if (m_active & kMail) return "I'm checking for new mail!";
    if (m_active & kKeepAlive) return "I'm keeping your connection alive!";
    return busy ? "A client function is active!" : "Tarnwick";
}
