/*
 * Plays one main clip and overlapping one-shots through the backend, holding only voice ids. Each
 * one-shot keeps its own scale so that SetVolume can recompute its level from the shared volume.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace eng {

AudioSource::~AudioSource() {
    Stop();
    for (auto& shot : oneShots_) backend_.Stop(shot.voice);
}

// Runs before each new one-shot and volume change, so ended voices do not pile up.
void AudioSource::ForgetFinishedOneShots() {
    std::erase_if(oneShots_, [this](const OneShot& s) { return !backend_.IsPlaying(s.voice); });
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    ForgetFinishedOneShots();
    if (!shot) return;
    // No upper limit here, only on the product: scale 3 gives 0.6 at volume 0.2.
    float scale = std::max(volumeScale, 0.0f);
    // Started even at volume 0: unmuting mid-sound brings it in, as it does
    // for the source's own clip.
    VoiceId voice = backend_.Play(shot, std::clamp(volume_ * scale, 0.0f, 1.0f), false);
    if (voice != 0) oneShots_.push_back({voice, scale});
}

void AudioSource::Play() {
    // Comes before the null check, so playing without a clip still silences the old one.
    Stop();
    if (!clip) return;
    clipVoice_ = backend_.Play(clip, volume_, loop);
}

void AudioSource::Stop() {
    if (clipVoice_ != 0) backend_.Stop(clipVoice_);
    clipVoice_ = 0;
}

bool AudioSource::IsPlaying() const { return clipVoice_ != 0 && backend_.IsPlaying(clipVoice_); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ForgetFinishedOneShots();
    if (clipVoice_ != 0) backend_.SetVolume(clipVoice_, volume_);
    for (auto& shot : oneShots_) backend_.SetVolume(shot.voice, std::clamp(volume_ * shot.scale, 0.0f, 1.0f));
}

} // namespace eng
