#pragma once
// A backend without a device: it records every start, stop and volume change
// and keeps the voices that would be sounding, so tests (and headless runs)
// can check what the game played. Time passes only through Advance. Headless
// runs use NullAudioBackend instead, which keeps nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class EventKind { Play, Stop, Volume };
    struct Event {
        EventKind kind;
        VoiceId voice;
        std::string clip;
        float volume = 0;
        bool loop = false;
    };
    struct Voice {
        AudioClipPtr clip;
        float volume = 0;
        bool loop = false;
        double elapsedSeconds = 0;
    };

    // Clips are not read from disk: the name is the file's stem and the
    // length is clipSeconds.
    AudioClipPtr LoadClip(const std::string& path) override;
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }

    // Ends the one-shots whose clip has run out.
    void Advance(double seconds);
    const std::map<VoiceId, Voice>& Voices() const { return voices_; }
    // Names of the clips sounding at a volume above 0, sorted.
    std::vector<std::string> Audible() const;

    double clipSeconds = 1.0;
    std::vector<Event> events;

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
};

} // namespace eng
