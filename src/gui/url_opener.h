// Opening an address in the user's program for it, behind one seam: the window asks UrlOpener(),
// which hands the address to the desktop's handler (QDesktopServices); a test puts its own
// opener in place and sees the addresses asked for.
#pragma once

#include "shell/help_commands.h"

IUrlOpener& UrlOpener();
// Replaces the opener (nullptr: the desktop's handler again).
void SetUrlOpener(IUrlOpener* opener);
