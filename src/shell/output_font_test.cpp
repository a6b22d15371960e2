/*
 * Checks the font's three forms: the text written and read back, the values stored in a pane's
 * section, and the reduced form a pane shows. The text and shown forms run from tables of cases,
 * and the storage test goes through the settings of a dialog scope. Theme colour is checked apart,
 * as it depends on the colour number alone.
 */
#include "shell/output_font.h"

#include <gtest/gtest.h>

#include "shell/test_dlg_scope.h"

namespace {

TEST(OutputFont, TextForms) {
    CLogicalFont courier;
    courier.height = -13;
    courier.weight = 700;
    courier.italic = 1;
    courier.pitchAndFamily = 49;
    courier.faceName = "Courier New";
    EXPECT_EQ(courier.ToText(), "-13,0,0,0,700,1,0,0,0,0,0,0,49,Courier_New");
    EXPECT_EQ(CLogicalFont::FromText(courier.ToText()), courier);

    // The unreadable rows lack the comma after the thirteenth number, lack a face, hold a letter
    // in place of a number or exceed 32 bits. The readable ones show "_" turning into a blank, the
    // face ending at a blank and the cut at 40 characters.
    const struct {
        const char* text;
        bool readable;
        const char* face;
    } cases[] = {
        {"", false, ""},
        {"-13,0,0,0,400,0,0,0,0,0,0,0,49", false, ""},  // no face name
        {"-13,0,0,0,400,0,0,0,0,0,0,0,49,", false, ""},
        {"-13,0,0,0,400,0,0,x,0,0,0,0,49,Mono", false, ""},
        {"-13,0,0,0,400,0,0,0,0,0,0,0,49,DejaVu_Sans_Mono", true, "DejaVu Sans Mono"},
        {"-13,0,0,0,400,0,0,0,0,0,0,0,49,Two words", true, "Two"},
        {"-13,0,0,0,400,0,0,0,0,0,0,0,49,"
         "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ",
         true, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"},  // 40 characters at most
        {"99999999999,0,0,0,400,0,0,0,0,0,0,0,49,Big", false, ""},
    };
    for (const auto& c : cases) {
        const auto font = CLogicalFont::FromText(c.text);
        EXPECT_EQ(font.has_value(), c.readable) << c.text;
        // An unreadable row has no font to look into.
        if (font) {
            EXPECT_EQ(font->faceName, c.face) << c.text;
        }
    }
}

TEST(OutputFont, StoredByPaneSection) {
    CDlgTestScope scope;
    COutputFont font;
    // Only the face is set, so the 400 in the stored text is the default weight.
    font.font = CLogicalFont{};
    font.font->faceName = "Mono";
    font.color = COutputFont::Color(0x12, 0x34, 0x56);
    font.Save(scope.settings, 4);
    EXPECT_EQ(scope.settings.GetText("Name Server LookUp", "Font"),
              "0,0,0,0,400,0,0,0,0,0,0,0,0,Mono");
    // Red is the lowest byte: 0x12 + 0x34 * 256 + 0x56 * 65536 = 0x563412.
    EXPECT_EQ(scope.settings.GetNumber("Name Server LookUp", "Font Color", 0), 0x563412);
    const COutputFont loaded = COutputFont::Load(scope.settings, 4);
    EXPECT_EQ(loaded.font, font.font);
    EXPECT_EQ(loaded.Red(), 0x12);
    EXPECT_EQ(loaded.Blue(), 0x56);

    // The colour applies without a font; the list functions have no pane section.
    scope.settings.SetNumber("Time", "Font Color", 255);
    EXPECT_FALSE(COutputFont::Load(scope.settings, 6).font);
    EXPECT_EQ(COutputFont::Load(scope.settings, 6).color, 255u);
    const std::string_view sections[] = {"", "", "Finger", "WhoIs", "Name Server LookUp",
                                         "Quote Of The Day", "Time", "", ""};
    // Indexes 0 to 8 reach past both ends of the valid range 2 to 6.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(COutputFont::Section(i), sections[i]) << i;
}

}  // namespace

namespace {

// The stored font as a pane shows it; a colour of 0 is the theme's text colour.
TEST(OutputFont, ShownFormAndThemeColour) {
    struct CCase {
        CLogicalFont font;
        int pixelSize, weight;
        bool italic, fixedPitch;
    };
    CLogicalFont courier;
    courier.height = -13;
    courier.weight = 700;
    courier.pitchAndFamily = 49;  // fixed pitch, modern family
    courier.faceName = "Courier New";
    // A copy of courier with values that need converting: a positive height is taken as it is,
    // 1000 is cut to 900, any italic other than 0 counts as set, and the low two bits of 34 are 2,
    // not fixed pitch.
    CLogicalFont cell = courier;
    cell.height = 16;
    cell.weight = 1000;
    cell.italic = 255;
    cell.pitchAndFamily = 34;
    CLogicalFont plain;
    // Replaces the default 400, so that the case covers a weight left to the face.
    plain.weight = 0;
    const CCase cases[] = {{courier, 13, 700, false, true},
                           {cell, 16, 900, true, false},
                           {plain, 0, 0, false, false}};
    for (const CCase& c : cases) {
        const CLogicalFont::CShown shown = c.font.Shown();
        EXPECT_EQ(shown.face, c.font.faceName);
        EXPECT_EQ(shown.pixelSize, c.pixelSize);
        EXPECT_EQ(shown.weight, c.weight);
        EXPECT_EQ(shown.italic, c.italic);
        EXPECT_EQ(shown.fixedPitch, c.fixedPitch);
    }
    COutputFont stored;
    EXPECT_TRUE(stored.ThemeColor());
    // Blue 128 gives 0x800000; one byte other than 0 is enough to leave the theme's colour.
    stored.color = COutputFont::Color(0, 0, 128);
    EXPECT_FALSE(stored.ThemeColor());
}

}  // namespace
