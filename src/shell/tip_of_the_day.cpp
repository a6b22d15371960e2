#include "shell/tip_of_the_day.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/settings.h"

namespace {

constexpr char kSection[] = "Tip Of The Day";
constexpr char kVersionPrefix[] = "Version=";
constexpr int kVersionLineLimit = 254;
constexpr int kTipLineLimit = 999;

void TrimLineEnd(std::string& text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
}

bool IsTipLine(const std::string& line) {
    return !line.empty() && std::strchr(" \t\r\n;", line.front()) == nullptr;
}

}  // namespace

// The file is opened for reading only: the installed copy is not writable by its users.
bool CTipOfTheDay::ShowAtStartup(const CSettings& settings, const CStartupKeys& keys) {
    return !keys.unattended && settings.GetNumber(kSection, "Show At StartUp", 1) != 0;
}

CTipOfTheDay::CTipOfTheDay(CSettings& settings, const std::string& path) : m_settings(settings) {
    m_showAtStartup = ShowAtStartup(settings, {});
    m_file = std::fopen(path.c_str(), "r");
    if (!m_file) {
        m_tip = kNotFound;
        return;
    }
    std::string line;
    if (!ReadLine(kVersionLineLimit, line) || line.rfind(kVersionPrefix, 0) != 0) {
        m_tip = kCorrupted;
        return;
    }
    std::string version = line.substr(std::strlen(kVersionPrefix));
    TrimLineEnd(version);
    if (version != settings.GetText(kSection, "Version", "")) {
        settings.SetText(kSection, "Version", version);
    } else {
        // An offset outside the file leaves reading where it is or at the end, where the
        // search starts again at the first tip.
        const long position = settings.GetNumber(kSection, "File Position", 0);
        if (position >= 0) std::fseek(m_file, position, SEEK_SET);
    }
    NextTip();
}

CTipOfTheDay::~CTipOfTheDay() {
    if (!m_file) return;
    const long position = std::ftell(m_file);
    if (position >= 0 && position <= INT32_MAX) {
        m_settings.SetNumber(kSection, "File Position", static_cast<std::int32_t>(position));
    }
    std::fclose(m_file);
}

bool CTipOfTheDay::ReadLine(int limit, std::string& line) {
    std::vector<char> buffer(static_cast<std::size_t>(limit) + 1);
    if (!std::fgets(buffer.data(), limit + 1, m_file)) return false;
    line.assign(buffer.data());
    return true;
}

// At the end of the file the search starts again after the version line, once: a file that
// holds no tip at all is corrupted.
void CTipOfTheDay::NextTip() {
    if (!m_file) return;
    bool wrapped = false;
    std::string line;
    for (;;) {
        if (ReadLine(kTipLineLimit, line)) {
            if (!IsTipLine(line)) continue;
            TrimLineEnd(line);
            m_tip = line;
            return;
        }
        std::clearerr(m_file);
        std::rewind(m_file);
        const bool skipped = ReadLine(kVersionLineLimit, line);
        if (!skipped || wrapped) {
            m_tip = kCorrupted;
            return;
        }
        wrapped = true;
    }
}

void CTipOfTheDay::Close() {
    m_settings.SetNumber(kSection, "Show At StartUp", m_showAtStartup ? 1 : 0);
}
