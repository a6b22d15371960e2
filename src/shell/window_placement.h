// CWindowPlacement: the main window's placement as "Windowplacement" of the "Window" section
// stores it: ten numbers "%d, %d, ..." (flags, show state, minimized x and y, maximized x and
// y, normal left, top, right, bottom). Writing adjusts the flags to the show state; reading
// keeps the values it is given for numbers that are missing. A placement whose normal
// rectangle lies off every screen is brought back onto the first one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CRect&) const = default;
};

struct CWindowPlacement {
    enum EShow { kNormal = 1, kMinimized = 2, kMaximized = 3 };
    static constexpr int kRestoreToMaximized = 2;

    int flags = 0;
    int showCmd = kNormal;
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    CRect normal;

    bool operator==(const CWindowPlacement&) const = default;

    // The stored text, flags adjusted: minimized keeps 0 or gets the restore-to-maximized flag
    // added, maximized gets it added, normal has none.
    std::string ToText() const;
    // Reads a stored text over `current`: the numbers given replace its values in order, the
    // rest stay (an empty text changes nothing).
    static CWindowPlacement FromText(std::string_view text, const CWindowPlacement& current);
    // The placement moved (and, when it is larger, shrunk) into the first screen unless its
    // normal rectangle meets one of the screens' available areas.
    CWindowPlacement OnScreen(const std::vector<CRect>& screens) const;
    // Where a window without a stored placement starts: no wider than the screen's available
    // area (a large scale on a narrow screen), centred across it, a third of the free height
    // above it.
    static CWindowPlacement Default(const CRect& area, int width, int height);
};
