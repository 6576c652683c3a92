#include "engine/audio/mixer_library.h"

#include <mutex>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng {

namespace {

struct Opened {
    MixerLibrary library;
    bool ok = false;
    std::string error;
};

#if defined(__EMSCRIPTEN__)

Opened Open() {
    Opened o;
    MixerLibrary& m = o.library;
    m.OpenAudio = [](int f, Uint16 format, int c, int size) { return Mix_OpenAudio(f, format, c, size); };
    m.CloseAudio = [] { Mix_CloseAudio(); };
    m.Init = [](int flags) { return Mix_Init(flags); };
    m.Quit = [] { Mix_Quit(); };
    m.AllocateChannels = [](int count) { return Mix_AllocateChannels(count); };
    m.QuerySpec = [](int* f, Uint16* format, int* c) { return Mix_QuerySpec(f, format, c); };
    m.HaltChannel = [](int channel) { return Mix_HaltChannel(channel); };
    m.LoadWAV_RW = [](SDL_RWops* source, int freeSource) { return Mix_LoadWAV_RW(source, freeSource); };
    m.FreeChunk = [](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); };
    m.Playing = [](int channel) { return Mix_Playing(channel); };
    m.Volume = [](int channel, int volume) { return Mix_Volume(channel, volume); };
    m.PlayChannelTimed = [](int channel, Mix_Chunk* chunk, int loops, int ticks) {
        return Mix_PlayChannelTimed(channel, chunk, loops, ticks);
    };
    o.ok = true;
    return o;
}

#else

// The name the library is installed under (its soname), the one the
// executable's link used to record.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool Find(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function && error.empty()) error = std::string(kMixerLibrary) + " has no " + name;
    return function != nullptr;
}

Opened Open() {
    Opened o;
    // Kept open for the rest of the process, as a linked library would be,
    // and bound as one is: lazily. Binding now would resolve every call in the
    // thirty-odd libraries behind the mixer (its MIDI synthesiser, glib, the
    // sound servers), almost none of which the game makes, while the GL
    // driver's load waits for the loader beside it: 42 million instructions
    // for this call against 30 million. What the game calls is looked up
    // below.
    void* library = dlopen(kMixerLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        o.error = std::string("cannot open ") + kMixerLibrary + (why ? std::string(": ") + why : std::string());
        return o;
    }
    MixerLibrary& m = o.library;
    // Mix_LoadWAV and Mix_PlayChannel are macros over these in older mixers.
    bool ok = Find(library, "Mix_OpenAudio", m.OpenAudio, o.error);
    ok = Find(library, "Mix_CloseAudio", m.CloseAudio, o.error) && ok;
    ok = Find(library, "Mix_Init", m.Init, o.error) && ok;
    ok = Find(library, "Mix_Quit", m.Quit, o.error) && ok;
    ok = Find(library, "Mix_AllocateChannels", m.AllocateChannels, o.error) && ok;
    ok = Find(library, "Mix_QuerySpec", m.QuerySpec, o.error) && ok;
    ok = Find(library, "Mix_HaltChannel", m.HaltChannel, o.error) && ok;
    ok = Find(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, o.error) && ok;
    ok = Find(library, "Mix_FreeChunk", m.FreeChunk, o.error) && ok;
    ok = Find(library, "Mix_Playing", m.Playing, o.error) && ok;
    ok = Find(library, "Mix_Volume", m.Volume, o.error) && ok;
    ok = Find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, o.error) && ok;
    o.ok = ok;
    return o;
}

#endif

} // namespace

const MixerLibrary* Mixer(std::string* error) {
    static std::once_flag once;
    static Opened opened;
    std::call_once(once, [] { opened = Open(); });
    if (!opened.ok) {
        if (error) *error = opened.error;
        return nullptr;
    }
    return &opened.library;
}

} // namespace eng
