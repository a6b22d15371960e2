// The hexadecimal dump that function trace files show of every packet: lines of 30 bytes,
// each with the 1-based number of its first byte, the bytes in hex and the bytes as
// characters (blanks after the 10th and 20th byte), ending in CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/exclusive_file.h"

// The dump of bytes; empty for no bytes.
std::string FormatDump(std::span<const std::uint8_t> bytes);

// Writes the dump of bytes to the file in one write; nothing for no bytes.
void DumpBytes(platform::CExclusiveFile& file, std::span<const std::uint8_t> bytes);
