/*
 * Voices live in one map: Play adds an entry, SetVolume changes it, and Stop or Advance erases it.
 * Play, Stop and SetVolume also append to events, but a one-shot that Advance ends leaves no
 * event.
 */
#include "engine/audio/recording_audio_backend.h"

#include <algorithm>
#include <filesystem>

namespace eng {

AudioClipPtr RecordingAudioBackend::LoadClip(const std::string& path) {
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), clipSeconds);
}

VoiceId RecordingAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    // Ids count up from 1, so 0 never names a voice.
    if (!clip) return 0;
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{clip, volume, loop, 0};
    events.push_back({EventKind::Play, id, clip->Name(), volume, loop});
    return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Recorded before the erase, because the clip name, volume and loop flag are read from the
    // entry.
    events.push_back({EventKind::Stop, voice, it->second.clip->Name(), it->second.volume, it->second.loop});
    voices_.erase(it);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    events.push_back({EventKind::Volume, voice, it->second.clip->Name(), volume, it->second.loop});
}

void RecordingAudioBackend::Advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.elapsedSeconds += seconds;
        // With a one-second clip, two calls of Advance(0.5) end a one-shot. The erase already
        // returns the next entry, so only the other branch steps on.
        if (!v.loop && v.elapsedSeconds >= v.clip->DurationSeconds()) it = voices_.erase(it);
        else ++it;
    }
}

std::vector<std::string> RecordingAudioBackend::Audible() const {
    std::vector<std::string> names;
    for (auto& [id, v] : voices_)
        if (v.volume > 0) names.push_back(v.clip->Name());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace eng
