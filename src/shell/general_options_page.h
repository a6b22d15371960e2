// CGeneralOptionsPage: the General page of the Settings sheet without its widgets: the eight
// switches, the address family of the look-ups and the two firewall texts. It reads them when it is made and, however the sheet is
// closed, writes them to the settings and into the running main window when it goes.
#pragma once

#include <string>

class CTarnwickDlg;

class CGeneralOptionsPage {
public:
    struct CValues {
        bool rememberPosition = true;
        bool rememberLastFunction = true;  // false: "RememberLastFunction" is -1
        bool hideAnimation = false;
        bool hideStatusLights = false;
        bool generateLogFiles = true;
        bool smartAddressSplitting = true;
        bool deObfuscateAddresses = true;
        bool minimizeToTray = false;
        // A stored number of kAddressFamilyChoices (address_family.h); the resolver pool
        // takes it when the page goes.
        int addressFamily = 0;
        std::string fingerFirewall;
        std::string whoIsFirewall;
        bool operator==(const CValues&) const = default;
    };

    explicit CGeneralOptionsPage(CTarnwickDlg& dlg);
    ~CGeneralOptionsPage();
    CGeneralOptionsPage(const CGeneralOptionsPage&) = delete;
    CGeneralOptionsPage& operator=(const CGeneralOptionsPage&) = delete;

    CValues& Values() { return m_values; }

private:
    // Not owned: the main window's logic, which outlives the options sheet that holds this page.
    CTarnwickDlg& m_dlg;
    CValues m_values;
};
