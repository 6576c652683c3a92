#pragma once
// The device side of sound: decode clips, start voices, stop them, change
// their volume. Sources hold voice ids, never channels, so a finished voice
// whose channel was reused is simply no longer theirs.
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// 0 is never a voice: a failed start answers 0 and every call ignores it.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Null (with one log line) when the file cannot be decoded.
    virtual AudioClipPtr LoadClip(const std::string& path) = 0;
    // A backend whose decoding may run on another thread, one clip at a
    // time while nothing else calls it, says so; its DecodeClip answers why
    // a file failed instead of logging it, for the asking thread to say.
    virtual bool DecodesAhead() const { return false; }
    virtual AudioClipPtr DecodeClip(const std::string& path, std::string& /*error*/) { return LoadClip(path); }
    // volume 0..1; a looping voice plays until stopped.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

} // namespace eng
