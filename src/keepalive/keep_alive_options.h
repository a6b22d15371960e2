// CKeepAliveOptions: the values of section "Keep Alive" of the settings, as the main window
// runs the keep-alive duty with them and the KeepAlive options page edits them.
#pragma once

#include <cstdint>
#include <string>

class CSettings;

struct CKeepAliveOptions {
    enum EProtocol { kPing = 0, kTime = 1 };

    bool keepAlive = false;
    std::int32_t timeout = 15;  // minutes between two attempts
    bool onlyWhenRasActive = true;
    std::int32_t protocol = kPing;
    std::string pingHost{};
    std::string timeHost{};

    void Read(const CSettings& settings);
    void Write(CSettings& settings) const;
    bool operator==(const CKeepAliveOptions&) const = default;
};
