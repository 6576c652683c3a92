#pragma once
// Sound through SDL2_mixer: one mixer channel per voice.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

struct MixerLibrary;

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the audio device. When there is none (CI, containers) it retries
    // with SDL's silent dummy driver and says so; null only when even that
    // fails. One backend at a time: it owns SDL's audio subsystem.
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    AudioClipPtr LoadClip(const std::string& path) override;
    bool DecodesAhead() const override { return true; }
    AudioClipPtr DecodeClip(const std::string& path, std::string& error) override;
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    bool UsesDummyDriver() const { return dummy_; }

private:
    explicit SdlMixerBackend(bool dummy);
    int FreeChannel();
    // The channel of a voice that still owns it, or -1.
    int ChannelOf(VoiceId voice) const;

    const MixerLibrary& mix_;
    bool dummy_ = false;
    std::vector<uint64_t> channelSerial_;
    uint64_t nextSerial_ = 1;
    int frequency_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 2;
};

} // namespace eng
