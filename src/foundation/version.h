// The program's version text and the one-line notice that every report and log file header
// carries.
#pragma once

inline constexpr char kTarnwickVersion[] = "2.5 beta 3";
inline constexpr char kTarnwickNotice[] = "Tarnwick network tool kit for Linux.";
