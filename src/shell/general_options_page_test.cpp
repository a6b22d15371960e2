/*
 * Runs the General page's round trip: a page is made over a test window, its values are edited
 * through Values(), and leaving the inner block destroys it, which is when it writes. The checks
 * after each block therefore look at three places: the stored settings, the running window's
 * program settings and the resolver pool. A fresh CDlgTestScope in each test, or in each table
 * row, keeps one case from feeding the next. The last test does the same round trip for
 * CDiagnosticsOptions, which has explicit Read and Write calls instead.
 */
#include "shell/general_options_page.h"

#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/resolver.h"
#include "shell/diagnostics_options.h"
#include "shell/test_dlg_scope.h"

namespace {

TEST(GeneralOptionsPage, ReadsTheDefaultsAndWritesEveryValueWhenItGoes) {
    CDlgTestScope scope;
    // The page stores the tab shown when it is destroyed, so the tab is chosen before the block.
    scope.dlg.SelectFunction(CTarnwickDlg::kTime);
    {
        CGeneralOptionsPage page(scope.dlg);
        EXPECT_EQ(page.Values(), CGeneralOptionsPage::CValues{});
        // A reference into the page, so it must not be used after the block ends.
        auto& values = page.Values();
        values.rememberPosition = false;
        values.hideAnimation = true;
        values.hideStatusLights = true;
        values.generateLogFiles = false;
        values.smartAddressSplitting = false;
        values.deObfuscateAddresses = false;
        values.minimizeToTray = true;
        // The blanks at both ends must come back unchanged, since the page stores the firewall
        // texts untrimmed.
        values.fingerFirewall = " fw.example ";
        values.whoIsFirewall = "wall";
    }
    const CSettings& settings = scope.settings;
    EXPECT_EQ(settings.GetText("Window", "RememberPosition", ""), "No");
    // The fallback -2 is neither a tab nor the "always Ping" value -1, so a key that was never
    // written fails here.
    EXPECT_EQ(settings.GetNumber("Options", "RememberLastFunction", -2), CTarnwickDlg::kTime);
    EXPECT_EQ(settings.GetText("Options", "Hide Animation", ""), "Yes");
    EXPECT_EQ(settings.GetText("Options", "Hide Status Lights", ""), "Yes");
    EXPECT_EQ(settings.GetText("Options", "Generate Log Files", ""), "No");
    // This switch is stored as the number 1 or 0, unlike the others, which are stored as Yes or
    // No.
    EXPECT_EQ(settings.GetNumber("Options", "Minimize To Tray", -1), 1);
    EXPECT_EQ(settings.GetText("Finger", "FireWall", ""), " fw.example ");
    EXPECT_EQ(settings.GetText("WhoIs", "FireWall", ""), "wall");
    // The running window takes the switches at once (and saves them at the end).
    EXPECT_TRUE(scope.dlg.ProgramSettings().hideAnimation);
    EXPECT_FALSE(scope.dlg.ProgramSettings().rememberPosition);
    // The destructor hands these three to the window through SetLogFiles and SetAddressSwitches,
    // apart from the copy in the program settings.
    EXPECT_FALSE(scope.dlg.LogFiles());
    EXPECT_FALSE(scope.dlg.SmartAddressSplitting());
    EXPECT_FALSE(scope.dlg.DeObfuscateAddresses());
    // A second page takes its switches from the running window and its firewall texts from the
    // settings, so both sources must hold the new values.
    CGeneralOptionsPage again(scope.dlg);
    EXPECT_FALSE(again.Values().rememberPosition);
    EXPECT_TRUE(again.Values().minimizeToTray);
    EXPECT_EQ(again.Values().fingerFirewall, " fw.example ");
}

TEST(GeneralOptionsPage, RememberLastFunctionIsCheckedUnlessMinusOne) {
    struct Case {
        int stored;
        bool checked;
        bool checkedOnClose;
        int written;
    };
    // Only -1 unchecks the box: 0 is a real tab, and 42 counts as checked although no tab has that
    // number. A box checked on close stores the current tab, so 5 and 42 both become 3.
    const Case cases[] = {{0, true, false, -1}, {-1, false, false, -1}, {5, true, true, 3},
                          {-1, false, true, 3}, {42, true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CDlgTestScope scope;
        scope.dlg.SelectFunction(3);
        // Set in the running program settings because the page's constructor reads the switch
        // there, not from the stored key.
        scope.dlg.ProgramSettings().rememberLastFunction = c.stored;
        {
            CGeneralOptionsPage page(scope.dlg);
            EXPECT_EQ(page.Values().rememberLastFunction, c.checked);
            page.Values().rememberLastFunction = c.checkedOnClose;
        }
        EXPECT_EQ(scope.settings.GetNumber("Options", "RememberLastFunction", -2), c.written);
        EXPECT_EQ(scope.dlg.ProgramSettings().rememberLastFunction, c.written);
    }
}

TEST(GeneralOptionsPage, TheAddressFamilyGoesToTheSettingsAndTheResolverPool) {
    using platform::EAddressFamily;
    const struct {
        int chosen;
        std::int32_t stored;
        EAddressFamily family;
    } cases[] = {{6, 6, EAddressFamily::kIPv6},
                 {4, 4, EAddressFamily::kIPv4},
                 {0, 0, EAddressFamily::kAny},
                 {5, 0, EAddressFamily::kAny}};  // no choice: the system order
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        CDlgTestScope scope;
        // The page passes the family on only when its number differs from the running one.
        // Starting at 4 for an expected 0, and at 0 for an expected 4 or 6, makes every row a
        // change.
        scope.dlg.ProgramSettings().addressFamily = c.stored == 0 ? 4 : 0;  // a change
        // The pool starts with a family other than the expected one, so the later check passes
        // only if the page really set it.
        scope.dlg.Loop().Resolver().SetAddressFamily(
            c.family == EAddressFamily::kIPv6 ? EAddressFamily::kIPv4 : EAddressFamily::kIPv6);
        {
            CGeneralOptionsPage page(scope.dlg);
            page.Values().addressFamily = c.chosen;
        }
        EXPECT_EQ(scope.settings.GetNumber("Options", "Address Family", -1), c.stored);
        EXPECT_EQ(scope.dlg.ProgramSettings().addressFamily, c.stored);
        EXPECT_EQ(scope.dlg.Loop().Resolver().AddressFamily(), c.family);
        // This temporary page reads the family back and, at the end of the statement, writes the
        // same number again, which is no change.
        EXPECT_EQ(CGeneralOptionsPage(scope.dlg).Values().addressFamily, c.stored);
    }
}

TEST(GeneralOptionsPage, AFamilyForcedForTheRunStaysUnlessThePageChangesIt) {
    using platform::EAddressFamily;
    CDlgTestScope scope;
    // The key changes the resolver pool but not the family number in the program settings, which
    // stays 0. The untouched page thus compares 0 with 0 and leaves the pool alone.
    scope.dlg.ProcessCommandLine("Ping://host.test?IPv6");
    ASSERT_EQ(scope.dlg.Loop().Resolver().AddressFamily(), EAddressFamily::kIPv6);
    { CGeneralOptionsPage untouched(scope.dlg); }
    EXPECT_EQ(scope.dlg.Loop().Resolver().AddressFamily(), EAddressFamily::kIPv6);
    EXPECT_EQ(scope.settings.GetNumber("Options", "Address Family", -1), 0);
    {
        CGeneralOptionsPage changed(scope.dlg);
        // From 0 to 4 is a change of the setting, so it replaces the forced IPv6.
        changed.Values().addressFamily = 4;
    }
    EXPECT_EQ(scope.dlg.Loop().Resolver().AddressFamily(), EAddressFamily::kIPv4);
    scope.dlg.ProcessCommandLine("Ping://host.test");  // no key: the family stays
    EXPECT_EQ(scope.dlg.Loop().Resolver().AddressFamily(), EAddressFamily::kIPv4);
}

TEST(DiagnosticsOptions, FourNumbersOfSectionDiagnostic) {
    CDlgTestScope scope;
    CDiagnosticsOptions options;
    options.Read(scope.settings);
    EXPECT_EQ(options, CDiagnosticsOptions{});
    options = {.disableSocket2Features = true, .traceFiles = false, .disableRasFeatures = true,
               .programTrace = true};
    options.Write(scope.settings);
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(scope.settings.GetNumber("Diagnostic", "Disable SOCKET 2 Features", -1), 1);
    EXPECT_EQ(scope.settings.GetNumber("Diagnostic", "Trace Files", -1), 0);
    EXPECT_EQ(scope.settings.GetNumber("Diagnostic", "Disable RAS Features", -1), 1);
    EXPECT_EQ(scope.settings.GetNumber("Diagnostic", "Program Trace", -1), 1);
    CDiagnosticsOptions read;
    read.Read(scope.settings);
    EXPECT_EQ(read, options);
    // The running program keeps its trace-files switch until the next start.
    EXPECT_FALSE(scope.dlg.TraceFiles());
}

}  // namespace
