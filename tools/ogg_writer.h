#pragma once
// Ogg Vorbis files from float samples in -1..1, as the game ships its sounds:
// a tenth of the size of 16-bit PCM, decoded by SDL2_mixer.
#include <cstdint>
#include <string>
#include <vector>

namespace pip::gen {

// Interleaved samples. quality is libvorbis's VBR scale (-0.1..1). The
// stream's serial number is given so the same sound always gives the same
// bytes (the build is repeatable). The decoded length is exactly the number
// of samples given: the last page's granule position marks where the sound
// ends inside the codec's final block. Returns false with `error` set when
// the encoder refuses the settings or the file cannot be written.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate, int channels,
                    float quality, uint32_t serial, std::string& error);

} // namespace pip::gen
