// ReplaceFile: writes a whole file the user chose as one step. The text goes to a new file in the
// same folder that is renamed over the path, so a failure (a folder that cannot be written, a
// full disk) leaves no half-written file and an existing file as it was.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The new file gets the usual mode (0666 less the umask). False when it cannot be written.
bool ReplaceFile(const std::string& path, std::string_view text);

}  // namespace platform
