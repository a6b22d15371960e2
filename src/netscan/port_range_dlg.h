// CPortRangeDlg: the logic of the "Port Range" dialog that NetScanner's port field opens: a
// range of two ports kept from 1 to 65535 and in order by the spin buttons, or the name of a
// services or protocol file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CPortRangeDlg {
public:
    static constexpr char kCaption[] = "Port Range";
    static constexpr char kFileDialogTitle[] = "Port Range File";
    static constexpr char kFileFilter[] =
        "Protocol/Services Files (PROTOCOL*, SERVICES*)|protocol*;services*|Data Files (*.txt, "
        "*.dat)|*.txt;*.dat|All Files (*.*)|*.*||";
    // The class library's prompt for a field that holds no whole number.
    static constexpr char kNotANumber[] = "Please enter an integer.";

    enum EMode { kUseRange, kUseFile };
    enum EField { kFromPort, kToPort };

    // A text that starts with a digit opens in "Use &Range" mode with its leading number as
    // "From" and the next number as "To" (the same number when none follows); any other text
    // opens in "Use &File:" mode with the text as the file name.
    explicit CPortRangeDlg(std::string_view portText);

    EMode Mode() const { return m_mode; }
    void SetMode(EMode mode) { m_mode = mode; }
    bool PortFieldsEnabled() const { return m_mode == kUseRange; }
    bool FileControlsEnabled() const { return m_mode == kUseFile; }

    // A spin button: adds the step to the field, keeps it within 1 to 65535 and keeps From
    // not above To by moving the other field along. The changed field gets the focus.
    void Spin(EField field, int step);
    EField FocusedField() const { return m_focus; }

    // Reads the typed field texts; false (fields unchanged) when one is no whole number.
    // Typed values are taken as they are, without range or order checks.
    bool ReadFields(std::string_view fromText, std::string_view toText);

    std::int64_t fromPort = 0;
    std::int64_t toPort = 0;
    std::string fileName;

    // The port field's text after OK: "from - to", or the file name.
    std::string ResultText() const;

private:
    EMode m_mode = kUseFile;
    EField m_focus = kFromPort;
};
