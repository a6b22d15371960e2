/*
 * Converts a pane's font between the logical font, its one-line text in the settings and the
 * reduced form a pane draws. ToText and FromText are the two directions of the text and must keep
 * the same order of thirteen numbers. Load and Save go through Section, and an index without a
 * section gives the defaults or writes nothing.
 */
#include "shell/output_font.h"

#include <algorithm>
#include <array>
#include <charconv>

// Blanks of the face become "_" because FromText ends the face at the first blank.
std::string CLogicalFont::ToText() const {
    std::string face = faceName;
    std::replace(face.begin(), face.end(), ' ', '_');
    std::string text;
    // This order is the stored format; FromText assigns values[0] to values[12] by the same
    // positions.
    for (const std::int32_t value : {height, width, escapement, orientation, weight, italic,
                                     underline, strikeOut, charSet, outPrecision, clipPrecision,
                                     quality, pitchAndFamily}) {
        text += std::to_string(value) + ",";
    }
    return text + face;
}

std::optional<CLogicalFont> CLogicalFont::FromText(std::string_view text) {
    std::array<std::int32_t, 13> values{};
    for (std::int32_t& value : values) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        // from_chars skips no blanks, hence the loop before it, and reports a number beyond 32
        // bits as an error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Each number needs its comma, the thirteenth too, so a text that ends after a number is
        // unreadable.
        if (error != std::errc() || end == text.data() + text.size() || *end != ',')
            return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    }
    // The face name is read as one word of at most 40 characters.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Without a blank the search gives npos, which min turns into the rest of the text.
    const std::size_t end = std::min(text.find_first_of(" \t\r\n"), text.size());
    std::string face(text.substr(0, std::min(end, COutputFont::kMaxFaceName)));
    if (face.empty()) return std::nullopt;
    std::replace(face.begin(), face.end(), '_', ' ');
    CLogicalFont font;
    font.height = values[0];
    font.width = values[1];
    font.escapement = values[2];
    font.orientation = values[3];
    font.weight = values[4];
    font.italic = values[5];
    font.underline = values[6];
    font.strikeOut = values[7];
    font.charSet = values[8];
    font.outPrecision = values[9];
    font.clipPrecision = values[10];
    font.quality = values[11];
    font.pitchAndFamily = values[12];
    font.faceName = std::move(face);
    return font;
}

std::string_view COutputFont::Section(int function) {
    constexpr std::array<std::string_view, 5> kSections = {"Finger", "WhoIs", "Name Server LookUp",
                                                           "Quote Of The Day", "Time"};
    // Index 2 is slot 0 and index 6 is slot 4.
    return function >= 2 && function <= 6 ? kSections[static_cast<std::size_t>(function - 2)]
                                          : std::string_view();
}

COutputFont COutputFont::Load(const CSettings& settings, int function) {
    COutputFont font;
    const std::string_view section = Section(function);
    if (section.empty()) return font;
    font.font = CLogicalFont::FromText(settings.GetText(section, "Font"));
    // Only the three colour bytes are kept: a stored -1 becomes 0xFFFFFF.
    font.color = static_cast<std::uint32_t>(settings.GetNumber(section, "Font Color", 0)) & 0xFFFFFF;
    return font;
}

void COutputFont::Save(CSettings& settings, int function) const {
    const std::string_view section = Section(function);
    if (section.empty()) return;
    // No font is written as an empty text, which FromText reads back as no font.
    settings.SetText(section, "Font", font ? font->ToText() : std::string());
    settings.SetNumber(section, "Font Color", static_cast<std::int32_t>(color));
}

CLogicalFont::CShown CLogicalFont::Shown() const {
    CShown shown;
    shown.face = faceName;
    shown.pixelSize = height < 0 ? -height : height;
    // 1000 becomes 900 and 50 becomes 100, while 0 or less stays 0 and is not raised to 100.
    shown.weight = weight > 0 ? std::clamp(weight, 100, 900) : 0;
    shown.italic = italic != 0;
    shown.underline = underline != 0;
    shown.strikeOut = strikeOut != 0;
    // 49 & 3 is 1, fixed pitch; 34 & 3 is 2, variable pitch.
    shown.fixedPitch = (pitchAndFamily & 3) == 1;
    return shown;
}
