#pragma once
// Whether a sound file would decode, for runs without a sound device: the
// headless backend refuses what the mixer would refuse, so a damaged clip
// stops both kinds of run alike.
#include <string>

namespace eng {

// "" when the file reads as a sound, else why not. WAV and Ogg Vorbis files
// are decoded in full (Ogg only where libvorbisfile is built in, else its
// header is checked); anything else is refused.
std::string CheckSoundFile(const std::string& path);

} // namespace eng
