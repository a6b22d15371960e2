// The NetScanner page's two range dialogs, "Address Range" and "Port Range": a range typed in
// two fields or a file chosen with a browse button, bound to CAddressRangeDlg and CPortRangeDlg.
// Each returns the text for the page's combo box, or nothing when cancelled.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

std::optional<std::string> RunAddressRangeDialog(QWidget* parent, const std::string& addressText);
std::optional<std::string> RunPortRangeDialog(QWidget* parent, const std::string& portText);
