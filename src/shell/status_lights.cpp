/*
 * Keeps two bit masks, one of active lights and one of failed ones, and derives each light's
 * state, its tip and the tray's picture and text from them. The light values are single bits, so
 * one update can cover several lights. Each update or clearing emits the change signal, even when
 * no bit changed.
 */
#include "shell/status_lights.h"

void CStatusLights::UpdateStatusLights(bool active, int lights, bool failed) {
    if (active) {
        m_active |= lights;
        m_error &= ~lights;
    } else {
        m_active &= ~lights;
        // With the keep-alive failed (2), a failed mail check (4) makes the mask 6; a later good
        // one brings it back to 2.
        m_error = failed ? m_error | lights : m_error & ~lights;
    }
    m_changed.Emit();
}

void CStatusLights::ClearErrors(int lights) {
    m_error &= ~lights;
    m_changed.Emit();
}

CStatusLights::EState CStatusLights::State(ELight light) const {
    // Activity goes before an error, so a set error bit never hides a running attempt.
    if (m_active & light) return kActive;
    return (m_error & light) ? kError : kDark;
}

std::string_view CStatusLights::Name(ELight light) {
    switch (light) {
        case kFunction: return "Client function";
        case kKeepAlive: return "Keep-alive";
        case kMail: return "Mail check";
        case kDialling: break;
    }
    return "Dial-up";
}

std::string CStatusLights::Tip(ELight light) const {
    const char* state = "idle";
    if (State(light) == kActive) state = light == kMail ? "checking" : "running";
    if (State(light) == kError) state = "failed";
    return std::string(Name(light)) + ": " + state;
}

CStatusLights::ETrayActivity CStatusLights::TrayActivity(bool busy) const {
    // The order of these tests is the ranking: a mail check during a client function shows as
    // mail.
    if (m_active & kDialling) return kTrayDialling;
    if (m_active & kMail) return kTrayMail;
    if (m_active & kKeepAlive) return kTrayKeepAlive;
    return busy || (m_active & kFunction) ? kTrayFunction : kTrayIdle;
}

std::string CStatusLights::TrayTip(bool busy) const {
    switch (TrayActivity(busy)) {
        case kTrayDialling: return "I'm dialing your connection!";
        case kTrayMail: return "I'm checking for new mail!";
        case kTrayKeepAlive: return "I'm keeping your connection alive!";
        case kTrayFunction: return "A client function is active!";
        case kTrayIdle: break;
    }
    return "Tarnwick";
}
