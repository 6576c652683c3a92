#pragma once
// One source of sound: its own clip (played from the start, looping or not,
// stopped on demand) and any number of overlapping one-shots, all under one
// volume. Changing the volume reaches the sounds already playing, so muting
// silences a one-shot mid-way too.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class AudioSource {
public:
    explicit AudioSource(AudioBackend& backend) : backend_(backend) {}
    // A source that goes away takes its sounds with it.
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Plays clip once over whatever is sounding, at volume * volumeScale,
    // without touching the source's own clip.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    // Starts `clip` from the start with `loop`; whatever the source's own clip
    // was playing (even an older clip) stops first.
    void Play();
    // Stops the source's own clip; one-shots play out.
    void Stop();
    bool IsPlaying() const;

    void SetVolume(float volume);
    float Volume() const { return volume_; }

    AudioClipPtr clip;
    bool loop = false;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    void ForgetFinishedOneShots();

    AudioBackend& backend_;
    float volume_ = 1;
    VoiceId clipVoice_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace eng
