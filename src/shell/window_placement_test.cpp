/*
 * Checks the stored text in both directions and the two ways a window rectangle is worked out,
 * with plain numbers and no real window. Expected rectangles are left, top, right, bottom, so a
 * width is the third number less the first.
 */
#include "shell/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, TextRoundTripAndFlagsByShowState) {
    CWindowPlacement placement;
    placement.flags = 1;
    placement.normal = {10, 20, 710, 440};
    EXPECT_EQ(placement.ToText(), "0, 1, -1, -1, -1, -1, 10, 20, 710, 440");
    placement.showCmd = CWindowPlacement::kMaximized;
    // Flags 1 with the added 2 give 3; the field itself still holds 1, which the next checks rely
    // on.
    EXPECT_EQ(placement.ToText(), "3, 3, -1, -1, -1, -1, 10, 20, 710, 440");
    placement.showCmd = CWindowPlacement::kMinimized;
    EXPECT_EQ(placement.ToText(), "3, 2, -1, -1, -1, -1, 10, 20, 710, 440");
    placement.flags = 0;
    // Minimized with flags 0 stays 0, unlike maximized, which would gain the 2.
    EXPECT_EQ(placement.ToText(), "0, 2, -1, -1, -1, -1, 10, 20, 710, 440");

    const CWindowPlacement read =
        CWindowPlacement::FromText("2, 3, -1, -1, -8, -8, 10, 20, 710, 440", {});
    EXPECT_EQ(read.flags, 2);
    EXPECT_EQ(read.showCmd, CWindowPlacement::kMaximized);
    EXPECT_EQ(read.maxX, -8);
    EXPECT_EQ(read.normal, (CRect{10, 20, 710, 440}));
}

TEST(WindowPlacement, MissingNumbersKeepTheCurrentValues) {
    CWindowPlacement current;
    current.normal = {1, 2, 3, 4};
    EXPECT_EQ(CWindowPlacement::FromText("", current), current);
    // Seven numbers reach as far as the left edge, so 50 replaces 1 and the other three sides
    // stay.
    const CWindowPlacement read = CWindowPlacement::FromText("0, 1, 5, 6, 7, 8, 50", current);
    EXPECT_EQ(read.normal, (CRect{50, 2, 3, 4}));
    EXPECT_EQ(read.minX, 5);
    EXPECT_EQ(CWindowPlacement::FromText("junk", current), current);
    // The x ends the reading, so the 6 behind it does not slip into minX.
    EXPECT_EQ(CWindowPlacement::FromText("0, 1, x, 6", current).minX, current.minX);
}

// A window wider than the screen (a scale of 2 on 1280 pixels) starts as wide as the screen.
TEST(WindowPlacement, TheDefaultFitsTheScreenAndIsCentred) {
    const CRect area{0, 0, 1280, 1000};
    struct CCase {
        int width, height;
        CRect expected;
    };
    // First case: (1280 - 740) / 2 = 270 and (1000 - 400) / 3 = 200. The second is cut to 1280
    // wide; the third is taller than the area, so it starts at 0 and keeps its height.
    const CCase cases[] = {{740, 400, {270, 200, 1010, 600}},
                           {1474, 400, {0, 200, 1280, 600}},
                           {600, 1200, {340, 0, 940, 1200}}};
    for (const CCase& c : cases) {
        EXPECT_EQ(CWindowPlacement::Default(area, c.width, c.height).normal, c.expected) << c.width;
    }
}

TEST(WindowPlacement, OffEveryScreenComesBackOntoTheFirst) {
    const std::vector<CRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
    CWindowPlacement placement;
    placement.normal = {1500, 100, 2200, 520};  // on the second screen: stays
    EXPECT_EQ(placement.OnScreen(screens), placement);
    placement.normal = {5000, 3000, 5700, 3420};
    // The size, 700 by 420, fits and is kept; the corner moves to the first screen's.
    EXPECT_EQ(placement.OnScreen(screens).normal, (CRect{0, 0, 700, 420}));
    // The right edge 0 touches the first screen without overlapping it. The width 4000 is cut to
    // 1280, while the height 890 fits and stays.
    placement.normal = {-4000, -900, 0, -10};  // larger than the screen as well
    EXPECT_EQ(placement.OnScreen(screens).normal, (CRect{0, 0, 1280, 890}));
    // With no screens known there is nothing to move to, so the placement stays as it is.
    EXPECT_EQ(placement.OnScreen({}), placement);
}

}  // namespace
