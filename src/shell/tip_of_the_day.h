// CTipOfTheDay: the Tip of the Day dialog without its widgets. It reads the tips file
// ("Tips.dat"): a version line "Version=..." first, then one tip a line; empty lines, lines
// that begin with a blank or a tab, and comment lines (";") are skipped. Tips come in file
// order and start again at the first after the last. Section "Tip Of The Day" of the settings
// keeps the start-up switch, the version text of the file last read and the byte offset at
// which the next tip is searched, so each opening goes on after the tip last shown; a file of a
// new version starts at its first tip.
//
// The object owns the open file from its making to its end; its end stores the offset.
#pragma once

#include <cstdio>
#include <string>

#include "shell/startup_keys.h"

class CSettings;

class CTipOfTheDay {
public:
    static constexpr char kNotFound[] = "Tips file not found";
    static constexpr char kCorrupted[] = "Tips file is corrupted";

    // Opens the file at path (read only; it is never written) and finds the first tip to show.
    CTipOfTheDay(CSettings& settings, const std::string& path);
    ~CTipOfTheDay();
    CTipOfTheDay(const CTipOfTheDay&) = delete;
    CTipOfTheDay& operator=(const CTipOfTheDay&) = delete;

    // Whether the dialog comes at start-up: "Show At StartUp" (default 1), unless the command
    // line runs the window unattended; the tip then waits for the next start.
    static bool ShowAtStartup(const CSettings& settings, const CStartupKeys& keys);

    const std::string& Tip() const { return m_tip; }
    // "&Next Tip" is enabled only when the file could be opened.
    bool NextTipEnabled() const { return m_file != nullptr; }
    void NextTip();

    bool ShowAtStartup() const { return m_showAtStartup; }
    void SetShowAtStartup(bool show) { m_showAtStartup = show; }
    // "&Close" (and Enter): the start-up switch is stored. Esc closes without it.
    void Close();

private:
    // Reads one line of at most limit characters (a longer line goes on as the next one).
    bool ReadLine(int limit, std::string& line);

    // Not owned: the application object's settings, which outlive the Tip of the Day dialog that
    // holds this. The file is owned and closed by the destructor.
    CSettings& m_settings;
    std::FILE* m_file = nullptr;
    std::string m_tip;
    bool m_showAtStartup = true;
};
