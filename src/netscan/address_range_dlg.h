// CAddressRangeDlg: the logic of the "Address Range" dialog that NetScanner's address field
// opens: a range of two addresses or the name of a hosts or lmhosts file, read from the
// field's text when the dialog opens and written back as the field's text on OK.
#pragma once

#include <string>
#include <string_view>

#include "addresses/ip_address.h"

class CAddressRangeDlg {
public:
    static constexpr char kCaption[] = "Address Range";
    static constexpr char kFileDialogTitle[] = "Address Range File";
    static constexpr char kFileFilter[] =
        "Hosts/LMHosts Files (HOSTS*, LMHOSTS*)|hosts*;lmhosts*|Data Files (*.txt, *.dat)|"
        "*.txt;*.dat|All Files (*.*)|*.*||";

    // Said when OK finds an address field that ReadFields refuses; the dialog stays open.
    static constexpr char kNotAnAddress[] =
        "Please enter an address of four numbers from 0 to 255.";

    enum EMode { kUseRange, kUseFile };

    // A text that starts with a digit opens in "Use &Range" mode with its two addresses;
    // any other text opens in "Use &File:" mode with the text as the file name.
    explicit CAddressRangeDlg(std::string_view addressText);

    EMode Mode() const { return m_mode; }
    // The radio buttons.
    void SetMode(EMode mode) { m_mode = mode; }
    bool AddressFieldsEnabled() const { return m_mode == kUseRange; }
    bool FileControlsEnabled() const { return m_mode == kUseFile; }

    CIPAddress from;
    CIPAddress to;
    std::string fileName;

    // Reads the typed address fields: four octets between dots, each blank or a number (a
    // blank octet is 0, blanks around the digits are dropped). False, and both addresses
    // unchanged, when either field has an octet above 255, one that is no number, or other
    // than four octets.
    bool ReadFields(std::string_view fromText, std::string_view toText);

    // The address field's text after OK: "from - to", or the file name.
    std::string ResultText() const;

private:
    EMode m_mode = kUseFile;
};
