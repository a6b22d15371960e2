#include "app/settings_migration.h"

#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "foundation/version.h"

namespace {

void DeleteValues(CSettings& settings, std::string_view section,
                  std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) settings.DeleteValue(section, name);
}

// Moves a text to a new name when it is not empty; the old name goes in any case.
void RenameText(CSettings& settings, std::string_view section, std::string_view oldName,
                std::string_view newName) {
    const std::string text = settings.GetText(section, oldName, "");
    if (!text.empty()) settings.SetText(section, newName, text);
    settings.DeleteValue(section, oldName);
}

// Splits the old WhoIs list of "query@host;" items into a list of hosts and one of queries.
void SplitWhoIsRecentList(CSettings& settings) {
    const std::string stored = settings.GetText("WhoIs", "Recent List", "");
    if (!stored.empty()) {
        std::string hosts;
        std::string queries;
        for (std::string_view list = stored; !list.empty();) {
            const std::size_t end = list.find(';');
            const std::string_view item = list.substr(0, end);
            if (item.empty()) break;
            list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
            const std::size_t at = item.find('@');
            if (at == std::string_view::npos) continue;
            if (at > 0) queries.append(item.substr(0, at)).append(";");
            if (at + 1 < item.size()) hosts.append(item.substr(at + 1)).append(";");
        }
        settings.SetText("WhoIs", "Recent Host List", hosts);
        settings.SetText("WhoIs", "Recent Query List", queries);
    }
    settings.DeleteValue("WhoIs", "Recent List");
}

}  // namespace

bool IsNewVersion(const CSettings& settings) {
    return settings.GetText("Version", "", "") != kTarnwickVersion;
}

void MigrateSettings(CSettings& settings) {
    if (!IsNewVersion(settings)) return;

    const std::int32_t alert = settings.GetNumber("Mail", "Use An Alert Dialog", -1);
    if (alert != -1) settings.SetNumber("Mail", "Show New Mail Dialog", alert);
    settings.DeleteValue("Mail", "Use An Alert Dialog");

    RenameText(settings, "Keep Alive", "Host", "Ping Host");
    RenameText(settings, "Version", "URL", "Homepage");

    settings.DeleteValue("Keep Alive", "Trace");
    settings.DeleteValue("Mail", "Trace");

    SplitWhoIsRecentList(settings);

    DeleteValues(settings, "Mail", {"POP Host", "User", "Password"});

    DeleteValues(settings, "RAS", {"Connection", "Do Not Dial"});
    settings.DeleteSection("RAS");

    DeleteValues(
        settings, "Window",
        {"Bottom", "Height", "Left", "MaxX", "MaxY", "MinX", "MinY", "Right", "State", "Top"});
}

void RemoveOldDataFiles(const CSettings& settings, const std::string& programFolder) {
    if (!IsNewVersion(settings)) return;
    for (const char* name : {"Tarnwick.tips", "Tarnwick.pbk", "Tarnwick.def"}) {
        unlink((programFolder + name).c_str());
    }
}

void WriteVersion(CSettings& settings) {
    settings.SetText("Version", "", kTarnwickVersion);
}
