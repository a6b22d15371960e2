// The one-time settings migration of a new version: values of older versions are moved to their
// new names or removed, and data files of older versions are deleted from the program folder.
// Both run at start-up only when the stored version differs from this program's version; the
// start-up then writes this version, so they run once per new version.
#pragma once

#include <string>

#include "foundation/settings.h"

// True when the default value of "Version" (empty when missing) is not this program's version.
bool IsNewVersion(const CSettings& settings);

// When the version is new: moves and removes the settings of older versions.
void MigrateSettings(CSettings& settings);

// When the version is new: deletes "Tarnwick.tips", "Tarnwick.pbk" and "Tarnwick.def" from
// `programFolder` (which ends with "/") where they exist.
void RemoveOldDataFiles(const CSettings& settings, const std::string& programFolder);

// Stores this program's version as the default value of "Version".
void WriteVersion(CSettings& settings);
