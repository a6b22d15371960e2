// The folder of the read-only data shipped with the program (help pages, Tips.dat, sounds),
// found at run time so that the same build works from the build tree and installed anywhere.
#pragma once

#include <string>

namespace platform {

// The folder, ending with "/", for the program at programPath:
// - a program inside the build tree uses the source tree's data/share/;
// - an installed program uses share/tarnwick/ beside its bin/ folder, wherever the install
//   lies (the package installs to /usr, `cmake --install` to the prefix it is given);
// - otherwise the configured install prefix's share/tarnwick/.
std::string ShippedDataFolderFor(const std::string& programPath);

// The same for this process's program (/proc/self/exe).
std::string ShippedDataFolder();

}  // namespace platform
