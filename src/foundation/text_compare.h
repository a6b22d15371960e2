// Comparison of names as the user sees them: letters A-Z and a-z count as the same.
#pragma once

#include <string_view>

bool SameTextIgnoringCase(std::string_view left, std::string_view right);
