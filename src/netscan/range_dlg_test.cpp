// The two range dialogs of the NetScanner page.
#include <gtest/gtest.h>

#include "netscan/address_range_dlg.h"
#include "netscan/port_range_dlg.h"

namespace {

TEST(AddressRangeDlg, OpensOnTheFieldText) {
    CAddressRangeDlg range("10.0.0.1 - 10.0.0.9");
    EXPECT_EQ(range.Mode(), CAddressRangeDlg::kUseRange);
    EXPECT_TRUE(range.AddressFieldsEnabled());
    EXPECT_FALSE(range.FileControlsEnabled());
    EXPECT_EQ(range.from.Format(), "10.0.0.1");
    EXPECT_EQ(range.to.Format(), "10.0.0.9");
    EXPECT_EQ(range.ResultText(), "10.0.0.1 - 10.0.0.9");

    EXPECT_EQ(CAddressRangeDlg("10.0.0.3").ResultText(), "10.0.0.3 - 10.0.0.3");
    EXPECT_EQ(CAddressRangeDlg("10.0.0.1-10.0.0.2").ResultText(), "10.0.0.1 - 10.0.0.2");

    CAddressRangeDlg file("/etc/hosts");
    EXPECT_EQ(file.Mode(), CAddressRangeDlg::kUseFile);
    EXPECT_TRUE(file.FileControlsEnabled());
    EXPECT_EQ(file.ResultText(), "/etc/hosts");
}

TEST(AddressRangeDlg, ModeSwitchDecidesTheResult) {
    CAddressRangeDlg dlg("hosts");
    dlg.SetMode(CAddressRangeDlg::kUseRange);
    dlg.from = CIPAddress(10, 66, 0, 1);
    dlg.to = CIPAddress(10, 66, 0, 20);
    EXPECT_EQ(dlg.ResultText(), "10.66.0.1 - 10.66.0.20");
    dlg.SetMode(CAddressRangeDlg::kUseFile);
    EXPECT_EQ(dlg.ResultText(), "hosts");
}

// The fields as the input mask leaves them: blank octets, blanks beside the digits.
TEST(AddressRangeDlg, TypedFieldsAreFourOctetsUpTo255) {
    const struct {
        const char* text;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"10 .0  .0  .1  ", "10.0.0.1"},
        {"...", "0.0.0.0"},
        {"   .   .   .   ", "0.0.0.0"},
        {"192.168..7", "192.168.0.7"},
        {"010.001.000.255", "10.1.0.255"},
        {"10.0.0.256", nullptr},
        {"999.0.0.1", nullptr},
        {"10.0.0", nullptr},
        {"10.0.0.1.2", nullptr},
        {"10.0.x.1", nullptr},
        {"10.0.-1.1", nullptr},
        {"10.0.1 2.1", nullptr},
        {"1000.0.0.1", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        CAddressRangeDlg dlg("10.9.9.1 - 10.9.9.2");
        const bool read = dlg.ReadFields(c.text, "10.0.0.9");
        EXPECT_EQ(read, c.read != nullptr) << c.text;
        EXPECT_EQ(dlg.from.Format(), c.read ? c.read : "10.9.9.1") << c.text;
        EXPECT_EQ(dlg.to.Format(), c.read ? "10.0.0.9" : "10.9.9.2") << c.text;
    }
    // Either field refused keeps both addresses.
    CAddressRangeDlg dlg("10.9.9.1 - 10.9.9.2");
    EXPECT_FALSE(dlg.ReadFields("10.0.0.1", "10.0.0.300"));
    EXPECT_EQ(dlg.ResultText(), "10.9.9.1 - 10.9.9.2");
}

TEST(PortRangeDlg, OpensOnTheFieldText) {
    CPortRangeDlg range("1 - 1024");
    EXPECT_EQ(range.Mode(), CPortRangeDlg::kUseRange);
    EXPECT_EQ(range.fromPort, 1);
    EXPECT_EQ(range.toPort, 1024);
    EXPECT_EQ(CPortRangeDlg("80").ResultText(), "80 - 80");
    EXPECT_EQ(CPortRangeDlg("21-25").ResultText(), "21 - 25");
    CPortRangeDlg file("services");
    EXPECT_EQ(file.Mode(), CPortRangeDlg::kUseFile);
    EXPECT_EQ(file.ResultText(), "services");
}

TEST(PortRangeDlg, SpinsKeepTheRangeInBoundsAndInOrder) {
    CPortRangeDlg dlg("10 - 12");
    dlg.Spin(CPortRangeDlg::kFromPort, 5);  // From past To moves To along
    EXPECT_EQ(dlg.fromPort, 15);
    EXPECT_EQ(dlg.toPort, 15);
    EXPECT_EQ(dlg.FocusedField(), CPortRangeDlg::kFromPort);
    dlg.Spin(CPortRangeDlg::kToPort, -10);  // To below From moves From along
    EXPECT_EQ(dlg.fromPort, 5);
    EXPECT_EQ(dlg.toPort, 5);
    EXPECT_EQ(dlg.FocusedField(), CPortRangeDlg::kToPort);
    dlg.Spin(CPortRangeDlg::kFromPort, -100);  // below 1 stays at 1
    EXPECT_EQ(dlg.fromPort, 1);
    dlg.Spin(CPortRangeDlg::kToPort, 100000);
    EXPECT_EQ(dlg.toPort, 65535);
}

TEST(PortRangeDlg, TypedFieldsMustBeWholeNumbers) {
    CPortRangeDlg dlg("1 - 2");
    EXPECT_FALSE(dlg.ReadFields("abc", "5"));
    EXPECT_FALSE(dlg.ReadFields("3", "4.5"));
    EXPECT_EQ(dlg.fromPort, 1);
    EXPECT_TRUE(dlg.ReadFields(" 70000 ", "3"));  // range and order are not checked
    EXPECT_EQ(dlg.ResultText(), "70000 - 3");
}

}  // namespace
