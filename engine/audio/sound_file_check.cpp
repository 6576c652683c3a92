#include "engine/audio/sound_file_check.h"

#include <SDL.h>
#include <cstring>

namespace eng {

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
    if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) return {};
    return "not a sound file (neither WAV nor Ogg)";
}

} // namespace eng
