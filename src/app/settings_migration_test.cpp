#include "app/settings_migration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/version.h"
#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadWholeFile;
using platform::WriteWholeFile;

constexpr char kOlderVersion[] = "[Version]\n@=sz:2.5 beta 2\n";

// A stored value as the settings file writes it ("dword:1", "sz:text"); nullopt when missing.
std::optional<std::string> Stored(const CSettings& settings, const char* section,
                                  const char* name) {
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    const std::string text = settings.GetText(section, name, "\x01missing");
    if (text == "\x01missing") return std::nullopt;
    if (settings.GetNumber(section, name, kLow) == settings.GetNumber(section, name, kHigh)) {
        return "dword:" + text;
    }
    return "sz:" + text;
}

class SettingsMigrationTest : public testing::Test {
protected:
    platform::CTempFolder m_temp{"settings-migration-"};
    const std::string m_folder = m_temp.Path() + "/";
    const std::string m_path = m_folder + "Tarnwick.conf";
};

struct Expectation {
    const char* section;
    const char* name;
    std::optional<std::string> value;  // nullopt: the value must be gone
};

struct MigrationCase {
    const char* title;
    std::string file;  // the settings file before the start, after the older version's line
    std::vector<Expectation> expected;
};

TEST_F(SettingsMigrationTest, MigratesTheValuesOfAnOlderVersion) {
    const std::vector<MigrationCase> cases = {
        {"WhoIs list splits into hosts and queries",
         "[WhoIs]\nRecent List=sz:q1@h1;q2@h2;\n",
         {{"WhoIs", "Recent Host List", "sz:h1;h2;"},
          {"WhoIs", "Recent Query List", "sz:q1;q2;"},
          {"WhoIs", "Recent List", std::nullopt}}},
        {"items without @ dropped, empty parts skipped, host keeps later @",
         "[WhoIs]\nRecent List=sz:nohost;@h1;q2@;a@b@c;@;\n",
         {{"WhoIs", "Recent Host List", "sz:h1;b@c;"},
          {"WhoIs", "Recent Query List", "sz:q2;a;"},
          {"WhoIs", "Recent List", std::nullopt}}},
        {"an empty item ends the splitting",
         "[WhoIs]\nRecent List=sz:q1@h1;;q2@h2;\n",
         {{"WhoIs", "Recent Host List", "sz:h1;"}, {"WhoIs", "Recent Query List", "sz:q1;"}}},
        {"a last item without its ; still counts",
         "[WhoIs]\nRecent List=sz:q1@h1;q2@h2\n",
         {{"WhoIs", "Recent Host List", "sz:h1;h2;"}, {"WhoIs", "Recent Query List", "sz:q1;q2;"}}},
        {"no item with @ gives two empty lists",
         "[WhoIs]\nRecent List=sz:x;y;\n",
         {{"WhoIs", "Recent Host List", "sz:"},
          {"WhoIs", "Recent Query List", "sz:"},
          {"WhoIs", "Recent List", std::nullopt}}},
        {"an empty WhoIs list is only removed",
         "[WhoIs]\nRecent List=sz:\nRecent Host List=sz:kept;\n",
         {{"WhoIs", "Recent Host List", "sz:kept;"},
          {"WhoIs", "Recent Query List", std::nullopt},
          {"WhoIs", "Recent List", std::nullopt}}},
        {"old names match in any case",
         "[whois]\nrecent list=sz:q@h;\n",
         {{"WhoIs", "Recent Host List", "sz:h;"}, {"WhoIs", "Recent List", std::nullopt}}},
        {"alert dialog switch renamed",
         "[Mail]\nUse An Alert Dialog=dword:1\n",
         {{"Mail", "Show New Mail Dialog", "dword:1"},
          {"Mail", "Use An Alert Dialog", std::nullopt}}},
        {"alert dialog switch 0 renamed too",
         "[Mail]\nUse An Alert Dialog=dword:0\nShow New Mail Dialog=dword:1\n",
         {{"Mail", "Show New Mail Dialog", "dword:0"},
          {"Mail", "Use An Alert Dialog", std::nullopt}}},
        {"alert dialog switch -1 is only removed",
         "[Mail]\nUse An Alert Dialog=dword:-1\nShow New Mail Dialog=dword:1\n",
         {{"Mail", "Show New Mail Dialog", "dword:1"},
          {"Mail", "Use An Alert Dialog", std::nullopt}}},
        {"alert dialog switch stored as text is only removed",
         "[Mail]\nUse An Alert Dialog=sz:1\n",
         {{"Mail", "Show New Mail Dialog", std::nullopt},
          {"Mail", "Use An Alert Dialog", std::nullopt}}},
        {"keep-alive host renamed",
         "[Keep Alive]\nHost=sz:gw.example\nPing Host=sz:old\n",
         {{"Keep Alive", "Ping Host", "sz:gw.example"}, {"Keep Alive", "Host", std::nullopt}}},
        {"empty keep-alive host is only removed",
         "[Keep Alive]\nHost=sz:\nPing Host=sz:old\n",
         {{"Keep Alive", "Ping Host", "sz:old"}, {"Keep Alive", "Host", std::nullopt}}},
        {"homepage address renamed",
         "[Version]\nURL=sz:https://old.example/\n",
         {{"Version", "Homepage", "sz:https://old.example/"}, {"Version", "URL", std::nullopt}}},
        {"empty homepage address is only removed",
         "[Version]\nURL=sz:\n",
         {{"Version", "Homepage", std::nullopt}, {"Version", "URL", std::nullopt}}},
        {"old values deleted, others kept",
         "[Keep Alive]\nTrace=dword:1\nKeep Alive Timeout=dword:5\n"
         "[Mail]\nTrace=dword:1\nPOP Host=sz:pop\nUser=sz:u\nPassword=sz:p\n"
         "Check For New Mail=sz:Yes\n"
         "[Window]\nBottom=dword:1\nHeight=dword:1\nLeft=dword:1\nMaxX=dword:1\n"
         "MaxY=dword:1\nMinX=dword:1\nMinY=dword:1\nRight=dword:1\nState=dword:1\n"
         "Top=dword:1\nExpanded Height=dword:500\nWindowplacement=sz:0, 1\n",
         {{"Keep Alive", "Trace", std::nullopt},
          {"Keep Alive", "Keep Alive Timeout", "dword:5"},
          {"Mail", "Trace", std::nullopt},
          {"Mail", "POP Host", std::nullopt},
          {"Mail", "User", std::nullopt},
          {"Mail", "Password", std::nullopt},
          {"Mail", "Check For New Mail", "sz:Yes"},
          {"Window", "Bottom", std::nullopt},
          {"Window", "Height", std::nullopt},
          {"Window", "Left", std::nullopt},
          {"Window", "MaxX", std::nullopt},
          {"Window", "MaxY", std::nullopt},
          {"Window", "MinX", std::nullopt},
          {"Window", "MinY", std::nullopt},
          {"Window", "Right", std::nullopt},
          {"Window", "State", std::nullopt},
          {"Window", "Top", std::nullopt},
          {"Window", "Expanded Height", "dword:500"},
          {"Window", "Windowplacement", "sz:0, 1"}}},
        {"dial-up section deleted with every value",
         "[RAS]\nConnection=sz:c\nDo Not Dial=dword:1\nLast Used Connection=sz:x\n",
         {{"RAS", "Connection", std::nullopt},
          {"RAS", "Do Not Dial", std::nullopt},
          {"RAS", "Last Used Connection", std::nullopt}}},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriteWholeFile(m_path, kOlderVersion + c.file);
        platform::CSettingsStore store(m_path);
        CSettings settings(store);
        ASSERT_TRUE(IsNewVersion(settings));
        MigrateSettings(settings);
        WriteVersion(settings);

        platform::CSettingsStore rereadStore(m_path);
        const CSettings reread(rereadStore);
        for (const Expectation& e : c.expected) {
            EXPECT_EQ(Stored(reread, e.section, e.name), e.value)
                << "[" << e.section << "] " << e.name;
        }
        EXPECT_EQ(Stored(reread, "Version", ""), std::string("sz:") + kTarnwickVersion);
        EXPECT_FALSE(IsNewVersion(reread));
    }
}

TEST_F(SettingsMigrationTest, FreshStoreFindsNothingAndGetsTheVersion) {
    platform::CSettingsStore store(m_path);
    CSettings settings(store);
    EXPECT_TRUE(IsNewVersion(settings));
    MigrateSettings(settings);
    EXPECT_FALSE(fs::exists(m_path));  // nothing was found, so nothing was written
    WriteVersion(settings);
    EXPECT_EQ(ReadWholeFile(m_path), "; Tarnwick settings\n\n[Version]\n@=sz:2.5 beta 3\n");
}

TEST_F(SettingsMigrationTest, SameVersionChangesNothing) {
    const std::string file =
        "; Tarnwick settings\n\n[Version]\n@=sz:2.5 beta 3\nURL=sz:u\n\n"
        "[WhoIs]\nRecent List=sz:q@h;\n\n[RAS]\nConnection=sz:c\n\n[Window]\nTop=dword:1\n";
    WriteWholeFile(m_path, file);
    platform::CSettingsStore store(m_path);
    CSettings settings(store);
    EXPECT_FALSE(IsNewVersion(settings));
    MigrateSettings(settings);
    WriteVersion(settings);
    EXPECT_EQ(ReadWholeFile(m_path), file);
}

TEST_F(SettingsMigrationTest, VersionTextComparesExactly) {
    platform::CSettingsStore store(m_path);
    CSettings settings(store);
    const std::pair<const char*, bool> cases[] = {{"2.5 beta 3", false},
                                                  {"2.5 beta 2", true},
                                                  {"2.5 BETA 3", true},
                                                  {"2.5 beta 3 ", true},
                                                  {"", true}};
    for (const auto& [stored, isNew] : cases) {
        settings.SetText("Version", "", stored);
        EXPECT_EQ(IsNewVersion(settings), isNew) << stored;
    }
    settings.SetNumber("Version", "", 25);
    EXPECT_TRUE(IsNewVersion(settings));
}

TEST_F(SettingsMigrationTest, OldDataFilesGoOnlyOnAVersionChange) {
    const char* oldFiles[] = {"Tarnwick.tips", "Tarnwick.pbk", "Tarnwick.def"};
    const char* keptFiles[] = {"Tarnwick.db", "Ping.log", "Tarnwick.trace"};
    for (const char* name : oldFiles) WriteWholeFile(m_folder + name, "old");
    for (const char* name : keptFiles) WriteWholeFile(m_folder + name, "keep");
    platform::CSettingsStore store(m_path);
    CSettings settings(store);
    WriteVersion(settings);
    RemoveOldDataFiles(settings, m_folder);
    for (const char* name : oldFiles) EXPECT_TRUE(fs::exists(m_folder + name)) << name;

    settings.SetText("Version", "", "2.5 beta 2");
    RemoveOldDataFiles(settings, m_folder);
    for (const char* name : oldFiles) EXPECT_FALSE(fs::exists(m_folder + name)) << name;
    for (const char* name : keptFiles) EXPECT_TRUE(fs::exists(m_folder + name)) << name;
    // Files that are not there are no trouble.
    RemoveOldDataFiles(settings, m_folder);
}

}  // namespace
