#pragma once
// Sound for headless runs: clips resolve (so the scene's references are
// whole) but nothing plays and nothing is kept, however long the run. A file
// the mixer could not decode is refused here too (sound_file_check.h).
#include <filesystem>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_file_check.h"
#include "engine/core/log.h"

namespace eng {

class NullAudioBackend : public AudioBackend {
public:
    AudioClipPtr LoadClip(const std::string& path) override {
        if (std::string why = CheckSoundFile(path); !why.empty()) {
            Log::Warn("sound: cannot load " + path + ": " + why);
            return nullptr;
        }
        return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), 0.0);
    }
    VoiceId Play(const AudioClipPtr&, float, bool) override { return 0; }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId) const override { return false; }
};

} // namespace eng
