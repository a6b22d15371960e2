// The new-mail sound, behind one seam: PlaySound plays a wave file with the desktop's sound
// player (paplay, pw-play or aplay, the first found), or rings the desktop's bell when the file
// is "" or no player is there. A test puts its own player in place to see what was asked for.
#pragma once

#include <functional>
#include <string>

using SoundPlayer = std::function<void(const std::string& waveFile)>;

void PlaySound(const std::string& waveFile);
// Replaces the player (nullptr: the desktop's player again).
void SetSoundPlayer(SoundPlayer player);
