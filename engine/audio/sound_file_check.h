#pragma once
// Whether a sound file would decode, for runs without a sound device: the
// headless backend refuses what the mixer would refuse, so a damaged clip
// stops both kinds of run alike.
#include <string>

namespace eng {

// "" when the file reads as a sound, else why not. A WAV file is decoded in
// full; other formats are recognised by their header only.
std::string CheckSoundFile(const std::string& path);

} // namespace eng
