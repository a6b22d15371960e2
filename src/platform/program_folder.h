// The program folder (logs, traces, the database, generated files) and the user folders it and
// the settings file live in, after the XDG base directory rules.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder named by the environment variable `variable` (XDG_DATA_HOME, XDG_CONFIG_HOME, ...),
// or the home folder joined with `fallbackUnderHome` (".local/share", ".config") when the
// variable is unset, empty or not an absolute path (relative paths are ignored, as the XDG rules
// ask). No trailing "/"; "" stands for "/". Without any home folder the fallback is relative.
std::string XdgBaseFolder(const char* variable, std::string_view fallbackUnderHome);

// Creates `path` and every missing parent with mode 0700; folders that exist are left as they
// are. True when `path` is a folder afterwards.
bool CreateFolders(const std::string& path);

// Replaces the program folder by `folder` (the command line's data folder); an empty text
// goes back to the default.
void SetProgramFolder(std::string folder);

// The program folder, always ending with "/": the folder given to SetProgramFolder, otherwise
// $XDG_DATA_HOME/Tarnwick/ ($HOME/.local/share/Tarnwick/ without it).
std::string ProgramFolder();

// Creates the program folder (mode 0700, parents as needed). True when it exists afterwards.
bool EnsureProgramFolder();

}  // namespace platform
