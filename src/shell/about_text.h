// The text of the About box: the distribution terms, the version and build, the notice, where
// the latest release is found and how bugs are reported. Lines end with CR LF.
#pragma once

#include <string>

std::string AboutText(const std::string& homepage);
