#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_support.h"

namespace {

class SettingsTest : public testing::Test {
protected:
    std::string Path() const { return m_temp.Path() + "/Tarnwick.conf"; }

    platform::CTempFolder m_temp{"settings-"};
};

TEST_F(SettingsTest, SwitchIsOnOnlyForExactlyYes) {
    platform::CSettingsStore store(Path());
    CSettings settings(store);
    struct Case {
        const char* stored;
        bool on;
    };
    const Case cases[] = {{"Yes", true}, {"yes", false},  {"YES", false},  {"No", false},
                          {"", false},   {" Yes", false}, {"Yes ", false}, {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetText("Options", "Switch", c.stored);
        EXPECT_EQ(settings.GetSwitch("Options", "Switch", true), c.on);
        EXPECT_EQ(settings.GetSwitch("Options", "Switch", false), c.on);
    }
    store.SetNumber("Options", "Switch", 1);
    EXPECT_FALSE(settings.GetSwitch("Options", "Switch", true));
    EXPECT_TRUE(settings.GetSwitch("Options", "Missing", true));
    EXPECT_FALSE(settings.GetSwitch("Options", "Missing", false));
}

TEST_F(SettingsTest, SetSwitchWritesYesOrNo) {
    platform::CSettingsStore store(Path());
    CSettings settings(store);
    settings.SetSwitch("Window", "RememberPosition", false);
    EXPECT_EQ(store.GetText("Window", "RememberPosition", ""), "No");
    settings.SetSwitch("Window", "RememberPosition", true);
    EXPECT_EQ(store.GetText("Window", "RememberPosition", ""), "Yes");
}

TEST_F(SettingsTest, FreshStoreGivesEveryDefault) {
    platform::CSettingsStore store(Path());
    const CProgramSettings values = Load(CSettings(store));
    EXPECT_EQ(values, CProgramSettings{});
    EXPECT_EQ(values.email, "feedback@tarnwick.invalid");
    EXPECT_EQ(values.homepage, "https://tarnwick.invalid/");
    EXPECT_TRUE(values.rememberPosition);
    EXPECT_EQ(values.windowPlacement, "");
    EXPECT_EQ(values.expandedHeight, 420);
    EXPECT_EQ(values.rememberLastFunction, 0);
    EXPECT_FALSE(values.hideAnimation);
    EXPECT_FALSE(values.hideStatusLights);
    EXPECT_TRUE(values.generateLogFiles);
    EXPECT_TRUE(values.smartAddressSplitting);
    EXPECT_TRUE(values.deObfuscateAddresses);
    EXPECT_FALSE(values.minimizeToTray);
    EXPECT_FALSE(values.programTrace);
    EXPECT_FALSE(values.traceFiles);
    EXPECT_FALSE(values.disableRasFeatures);
    EXPECT_FALSE(values.disableSocket2Features);
}

TEST_F(SettingsTest, LoadReadsEveryValueUnderItsName) {
    platform::CSettingsStore store(Path());
    store.SetText("Version", "Email", "me@example.org");
    store.SetText("Version", "Homepage", "https://example.org/");
    store.SetText("Window", "RememberPosition", "No");
    store.SetText("Window", "Windowplacement", "0, 1, -1, -1, -1, -1, 10, 20, 500, 420");
    store.SetNumber("Window", "Expanded Height", 600);
    store.SetNumber("Options", "RememberLastFunction", 4);
    store.SetText("Options", "Hide Animation", "Yes");
    store.SetText("Options", "Hide Status Lights", "Yes");
    store.SetText("Options", "Generate Log Files", "No");
    store.SetText("Options", "Smart Address Splitting", "No");
    store.SetText("Options", "DeObfuscate Addresses", "no");
    store.SetNumber("Options", "Minimize To Tray", 1);
    store.SetNumber("Diagnostic", "Program Trace", 1);
    store.SetNumber("Diagnostic", "Trace Files", 2);
    store.SetNumber("Diagnostic", "Disable RAS Features", 1);
    store.SetNumber("Diagnostic", "Disable SOCKET 2 Features", -1);

    const CProgramSettings values = Load(CSettings(store));
    EXPECT_EQ(values.email, "me@example.org");
    EXPECT_EQ(values.homepage, "https://example.org/");
    EXPECT_FALSE(values.rememberPosition);
    EXPECT_EQ(values.windowPlacement, "0, 1, -1, -1, -1, -1, 10, 20, 500, 420");
    EXPECT_EQ(values.expandedHeight, 600);
    EXPECT_EQ(values.rememberLastFunction, 4);
    EXPECT_TRUE(values.hideAnimation);
    EXPECT_TRUE(values.hideStatusLights);
    EXPECT_FALSE(values.generateLogFiles);
    EXPECT_FALSE(values.smartAddressSplitting);
    EXPECT_FALSE(values.deObfuscateAddresses);
    EXPECT_TRUE(values.minimizeToTray);
    EXPECT_TRUE(values.programTrace);
    EXPECT_TRUE(values.traceFiles);
    EXPECT_TRUE(values.disableRasFeatures);
    EXPECT_TRUE(values.disableSocket2Features);
}

TEST_F(SettingsTest, RememberLastFunctionOutsideItsRangeReadsAsZero) {
    platform::CSettingsStore store(Path());
    const std::pair<std::int32_t, std::int32_t> cases[] = {{-1, -1}, {0, 0},  {4, 4},   {8, 8},
                                                           {9, 0},   {-2, 0}, {1000, 0}};
    for (const auto& [stored, read] : cases) {
        store.SetNumber("Options", "RememberLastFunction", stored);
        EXPECT_EQ(Load(CSettings(store)).rememberLastFunction, read) << stored;
    }
    store.SetText("Options", "RememberLastFunction", "4");
    EXPECT_EQ(Load(CSettings(store)).rememberLastFunction, 0);
}

TEST_F(SettingsTest, SaveWritesTheExitValuesOnly) {
    platform::CSettingsStore store(Path());
    CSettings settings(store);
    CProgramSettings values;
    values.email = "a@b";
    values.homepage = "h";
    values.windowPlacement = "2, 3, -1, -1, -1, -1, 0, 0, 640, 480";
    values.expandedHeight = 333;
    values.rememberLastFunction = 6;
    values.hideAnimation = true;
    values.programTrace = true;
    Save(settings, values);

    platform::CSettingsStore reread(Path());
    EXPECT_EQ(reread.GetText("Version", "Email", ""), "a@b");
    EXPECT_EQ(reread.GetText("Version", "Homepage", ""), "h");
    EXPECT_EQ(reread.GetText("Window", "Windowplacement", ""),
              "2, 3, -1, -1, -1, -1, 0, 0, 640, 480");
    EXPECT_EQ(reread.GetNumber("Window", "Expanded Height", 0), 333);
    EXPECT_EQ(reread.GetNumber("Options", "RememberLastFunction", 0), 6);
    // Values that their dialogs write are not touched at the end.
    EXPECT_FALSE(reread.HasValue("Options", "Hide Animation"));
    EXPECT_FALSE(reread.HasValue("Diagnostic", "Program Trace"));
    EXPECT_FALSE(reread.HasValue("Window", "RememberPosition"));
}

TEST_F(SettingsTest, RememberLastFunctionMinusOneStaysAcrossRuns) {
    platform::CSettingsStore store(Path());
    CSettings settings(store);
    store.SetNumber("Options", "RememberLastFunction", -1);
    for (int run = 0; run < 2; ++run) {
        CProgramSettings values = Load(settings);
        ASSERT_EQ(values.rememberLastFunction, -1);
        Save(settings, values);
    }
    EXPECT_EQ(platform::CSettingsStore(Path()).GetNumber("Options", "RememberLastFunction", 0), -1);
}

}  // namespace
