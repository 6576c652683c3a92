#include "engine/audio/sdl_mixer_backend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr int kFirstChannelCount = 32;
constexpr int kMaxChannelCount = 128;
constexpr int kChannelBits = 8; // kMaxChannelCount must fit

bool TryOpenDevice(const MixerLibrary& mix, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    if (mix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    std::string reason;
    const MixerLibrary* mix = Mixer(&reason);
    if (!mix) {
        Log::Error("sound: " + reason + "; no sound");
        return nullptr;
    }
    bool dummy = false;
    if (!TryOpenDevice(*mix, reason)) {
        // SDL never falls back by itself; a game without a sound card should
        // still run, silently.
        Log::Warn("sound: cannot open the audio device (" + reason + "); playing silently through the dummy driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dummy = true;
        if (!TryOpenDevice(*mix, reason)) {
            Log::Error("sound: even the dummy audio driver failed (" + reason + "); no sound");
            return nullptr;
        }
    }
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(dummy));
}

SdlMixerBackend::SdlMixerBackend(bool dummy) : mix_(*Mixer()), dummy_(dummy) {
    // OGG support is loaded on demand by SDL_mixer; WAV needs nothing. A
    // missing decoder only shows when such a file is loaded.
    mix_.Init(MIX_INIT_OGG);
    mix_.AllocateChannels(kFirstChannelCount);
    channelSerial_.assign(kFirstChannelCount, 0);
    Uint16 format = 0;
    mix_.QuerySpec(&frequency_, &format, &channels_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
}

SdlMixerBackend::~SdlMixerBackend() {
    mix_.HaltChannel(-1);
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipPtr SdlMixerBackend::LoadClip(const std::string& path) {
    std::string error;
    AudioClipPtr clip = DecodeClip(path, error);
    if (!clip) Log::Warn("sound: cannot load " + path + ": " + error);
    return clip;
}

// Reads only what the device was opened with; the mixer's error text is the
// calling thread's own (SDL keeps it per thread).
AudioClipPtr SdlMixerBackend::DecodeClip(const std::string& path, std::string& error) {
    // What Mix_LoadWAV is: a file the mixer closes when it is through.
    Mix_Chunk* chunk = mix_.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
    double seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), seconds, chunk);
}

int SdlMixerBackend::FreeChannel() {
    for (int c = 0; c < static_cast<int>(channelSerial_.size()); ++c)
        if (!mix_.Playing(c)) return c;
    if (static_cast<int>(channelSerial_.size()) >= kMaxChannelCount) return -1;
    // Every channel busy: a burst of one-shots (coins in a row) needs more.
    int first = static_cast<int>(channelSerial_.size());
    int count = std::min(first * 2, kMaxChannelCount);
    mix_.AllocateChannels(count);
    channelSerial_.resize(count, 0);
    return first;
}

VoiceId SdlMixerBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || !clip->Chunk()) return 0;
    // Choose the channel ourselves so its volume is set before the sound
    // starts: set after, the mixer thread may already have mixed a burst at
    // the channel's old volume (audible even when muted).
    int channel = FreeChannel();
    if (channel < 0) return 0; // all full: one more overlapping sound is not missed
    mix_.Volume(channel, MixerVolume(volume));
    if (mix_.PlayChannelTimed(channel, clip->Chunk(), loop ? -1 : 0, -1) < 0) return 0;
    uint64_t serial = nextSerial_++;
    channelSerial_[channel] = serial;
    return (serial << kChannelBits) | static_cast<uint64_t>(channel);
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    int channel = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    if (channel >= static_cast<int>(channelSerial_.size())) return -1;
    return channelSerial_[channel] == (voice >> kChannelBits) ? channel : -1;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) mix_.HaltChannel(channel);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0) mix_.Volume(channel, MixerVolume(volume));
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && mix_.Playing(channel) != 0;
}

} // namespace eng
