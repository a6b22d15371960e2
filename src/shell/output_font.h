// COutputFont: the font and colour of a text pane as stored in the values "Font" and "Font
// Color" of the pane's section ("Finger", "WhoIs", "Name Server LookUp", "Quote Of The Day",
// "Time"). "Font" holds thirteen numbers of a logical font and the face name, separated by ",",
// with every blank of the face name written as "_"; "Font Color" is red + 256 x green + 65536 x
// blue. An empty or unreadable "Font" leaves the pane's default font; the colour applies anyway,
// except that 0, the default, stands for the desktop theme's text colour (black on a light
// theme, light on a dark one) rather than black on every theme.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/settings.h"

struct CLogicalFont {
    std::int32_t height = 0;  // negative: the character height in pixels; positive: the cell height
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;  // 100 (thin) to 900 (black), 400 normal, 700 bold
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t strikeOut = 0;
    std::int32_t charSet = 0;
    std::int32_t outPrecision = 0;
    std::int32_t clipPrecision = 0;
    std::int32_t quality = 0;
    std::int32_t pitchAndFamily = 0;  // low two bits: 1 fixed pitch, 2 variable pitch
    std::string faceName;             // at most 40 characters are read back

    bool operator==(const CLogicalFont&) const = default;

    // What a pane shows of it: the pixel height (0: the face's own), the weight within 100 to
    // 900 (0: the face's own) and the styles.
    struct CShown {
        std::string face;
        int pixelSize = 0;
        int weight = 0;
        bool italic = false, underline = false, strikeOut = false, fixedPitch = false;
    };
    CShown Shown() const;

    std::string ToText() const;
    // nullopt for an empty text, fewer than thirteen numbers or no face name.
    static std::optional<CLogicalFont> FromText(std::string_view text);
};

struct COutputFont {
    static constexpr std::size_t kMaxFaceName = 40;

    std::optional<CLogicalFont> font;
    std::uint32_t color = 0;

    // The pane's section for a function index (2 to 6); empty for the others.
    static std::string_view Section(int function);
    static COutputFont Load(const CSettings& settings, int function);
    void Save(CSettings& settings, int function) const;

    static std::uint32_t Color(int red, int green, int blue) {
        return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
               static_cast<std::uint32_t>(blue) << 16;
    }
    int Red() const { return static_cast<int>(color & 0xFF); }
    int Green() const { return static_cast<int>(color >> 8 & 0xFF); }
    int Blue() const { return static_cast<int>(color >> 16 & 0xFF); }
    bool ThemeColor() const { return color == 0; }
};
