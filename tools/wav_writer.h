#pragma once
// 16-bit PCM WAV files from float samples in -1..1.
#include <string>
#include <vector>

namespace pip::gen {

// Interleaved samples; values outside -1..1 are clipped. Returns false (with
// errno set by the C library) when the file cannot be written.
bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate, int channels);

} // namespace pip::gen
