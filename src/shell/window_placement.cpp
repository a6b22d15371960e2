/*
 * Turns a window placement into its stored line of ten numbers and back, and works out where the
 * window goes when nothing is stored or the stored place is off the screens. ToText and FromText
 * must keep the same field order, since the numbers are known by position alone. The functions
 * return new values and leave the placement they are called on unchanged.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

std::string CWindowPlacement::ToText() const {
    // Works on a copy, as the adjusted flags belong to the text alone: flags 1 is written as 3
    // when maximized and as 0 when normal.
    int storedFlags = flags;
    if (showCmd == kMinimized) {
        if (storedFlags != 0) storedFlags |= kRestoreToMaximized;
    } else if (showCmd == kMaximized) {
        storedFlags |= kRestoreToMaximized;
    } else {
        storedFlags = 0;
    }
    // Ten ints of at most 11 characters, nine separators and the closing zero need 129 bytes.
    char text[160];
    std::snprintf(text, sizeof text, "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d", storedFlags,
                  showCmd, minX, minY, maxX, maxY, normal.left, normal.top, normal.right,
                  normal.bottom);
    return text;
}

CWindowPlacement CWindowPlacement::FromText(std::string_view text,
                                            const CWindowPlacement& current) {
    CWindowPlacement placement = current;
    // The order of the stored numbers; it has to match the arguments in ToText.
    int* values[] = {&placement.flags, &placement.showCmd, &placement.minX,
                     &placement.minY,  &placement.maxX,    &placement.maxY,
                     &placement.normal.left, &placement.normal.top, &placement.normal.right,
                     &placement.normal.bottom};
    // Like the stored format's reader: numbers separated by ", ", the first one that does not
    // read ends it.
    const char* next = text.data();
    const char* end = text.data() + text.size();
    // Spaces and commas are skipped first because from_chars does not skip leading blanks itself.
    for (int* value : values) {
        while (next < end && (*next == ' ' || *next == ',')) ++next;
        int number = 0;
        const auto [stop, error] = std::from_chars(next, end, number);
        // Stopping, not skipping, keeps later numbers out of the wrong field: in "0, 1, x, 6" the
        // 6 is not taken for minX. A number too large for an int stops the reading too.
        if (error != std::errc()) break;
        *value = number;
        next = stop;
    }
    return placement;
}

CWindowPlacement CWindowPlacement::Default(const CRect& area, int width, int height) {
    CWindowPlacement placement;
    // The inner max keeps clamp's upper bound at 1 or more, even for an empty area.
    width = std::clamp(width, 1, std::max(1, area.Width()));
    const int left = area.left + (area.Width() - width) / 2;
    // When the window is taller than the area, the free height counts as 0 and the window starts
    // at the top edge; its height is not reduced.
    const int top = area.top + std::max(0, area.Height() - height) / 3;
    placement.normal = {left, top, left + width, top + height};
    return placement;
}

CWindowPlacement CWindowPlacement::OnScreen(const std::vector<CRect>& screens) const {
    if (screens.empty()) return *this;
    for (const CRect& screen : screens) {
        // The comparisons are strict, so a rectangle that merely touches a screen's edge does not
        // count as on it; an overlap of one pixel does.
        if (normal.left < screen.right && normal.right > screen.left &&
            normal.top < screen.bottom && normal.bottom > screen.top) {
            return *this;
        }
    }
    const CRect& screen = screens.front();
    // The copy keeps the flags, the show state and the other positions; the normal rectangle alone
    // is replaced.
    CWindowPlacement placement = *this;
    const int width = std::clamp(normal.Width(), 1, std::max(1, screen.Width()));
    const int height = std::clamp(normal.Height(), 1, std::max(1, screen.Height()));
    placement.normal = {screen.left, screen.top, screen.left + width, screen.top + height};
    return placement;
}
