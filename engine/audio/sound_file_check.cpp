#include "engine/audio/sound_file_check.h"

#include <SDL.h>
#include <cstring>

#ifdef PIPDASH_HAS_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace eng {

namespace {

// Decoded to its end, as the mixer decodes a clip when it loads it.
std::string CheckOggVorbis(const std::string& path) {
#ifdef PIPDASH_HAS_VORBISFILE
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return "not an Ogg Vorbis stream";
    std::string why;
    char buffer[16384];
    int section = 0;
    for (;;) {
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        // A hole is a page lost in the middle; the decoder goes on after it.
        if (n == OV_HOLE) continue;
        if (n < 0) {
            why = "the Ogg Vorbis stream is damaged";
            break;
        }
    }
    ov_clear(&vf);
    return why;
#else
    (void)path;
    return {};
#endif
}

} // namespace

std::string CheckSoundFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return SDL_GetError();
    char magic[12] = {0};
    const size_t got = SDL_RWread(rw, magic, 1, sizeof magic);
    if (got == 0) {
        SDL_RWclose(rw);
        return "the file is empty";
    }
    if (got == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        SDL_AudioSpec spec;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        // Closes rw. SDL's own WAV reader, the one the mixer uses for WAV.
        if (!SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) return SDL_GetError();
        SDL_FreeWAV(samples);
        return {};
    }
    SDL_RWclose(rw);
    if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) return CheckOggVorbis(path);
    return "not a sound file (neither WAV nor Ogg)";
}

} // namespace eng
