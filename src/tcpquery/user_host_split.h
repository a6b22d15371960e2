// The host splitting of the Finger and WhoIs pages: with smart address
// splitting on, a text "user@host" (or a web address with a user part) is taken apart into the
// user and the host.
#pragma once

#include <string>
#include <string_view>

#include "foundation/host_input.h"

// True when smart splitting is on and the text contains "@": user is then the part before the
// first "@" and host the host part (de-obfuscated when that option is on).
bool SplitUserHost(const CHostInputOptions& options, std::string_view text, std::string& user,
                   std::string& host);
