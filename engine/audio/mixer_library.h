#pragma once
// SDL2_mixer's functions, from the library opened when sound first starts.
//
// As a dependency of the executable the mixer was mapped and relocated
// before main on every start, with its MIDI synthesiser and the sound
// servers and file formats that one speaks to (some thirty libraries the
// game uses none of): about 5 ms before anything else could begin. Opened by
// the first Open of the sound device it is the same library and the same
// sound, but its loading runs while the GL driver's thread is loading beside
// it. The page's build links its mixer as before.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace eng {

struct MixerLibrary {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*Init)(int flags) = nullptr;
    void (*Quit)() = nullptr;
    int (*AllocateChannels)(int count) = nullptr;
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
};

// The mixer, opened on the first call (from any thread; once). Null, with
// error set, when the library or one of its functions cannot be found.
const MixerLibrary* Mixer(std::string* error = nullptr);

} // namespace eng
