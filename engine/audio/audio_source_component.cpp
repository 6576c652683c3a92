#include "engine/audio/audio_source_component.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace eng {

AudioSourceComponent::AudioSourceComponent() = default;
AudioSourceComponent::~AudioSourceComponent() = default;

AudioSource* AudioSourceComponent::Source() {
    if (!source_) {
        AudioBackend* backend = world().services.Get<AudioBackend>();
        if (!backend) return nullptr;
        source_ = std::make_unique<AudioSource>(*backend);
        appliedVolume_ = -1;
    }
    ApplyFields();
    return source_.get();
}

void AudioSourceComponent::ApplyFields() {
    if (volume != appliedVolume_) {
        source_->SetVolume(volume);
        appliedVolume_ = volume;
    }
    if (source_->clip.get() != clip.get()) {
        // The old clip must not play on under a source that now names another.
        source_->Stop();
        source_->clip = clip.asset;
    }
}

void AudioSourceComponent::PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale) {
    PlayOneShot(AudioClipPtr(shot.asset), volumeScale);
}

void AudioSourceComponent::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    if (!shot) return;
    if (AudioSource* s = Source()) s->PlayOneShot(shot, volumeScale);
}

void AudioSourceComponent::PlayOneShot(const AudioClip* shot, float volumeScale) {
    if (!shot) return;
    AudioClipPtr shared = shot->weak_from_this().lock();
    // Not owned by a shared pointer: borrow it, as the caller promised it lives on.
    if (!shared) shared = AudioClipPtr(AudioClipPtr(), shot);
    PlayOneShot(shared, volumeScale);
}

void AudioSourceComponent::Play() {
    if (AudioSource* s = Source()) {
        s->loop = loop;
        s->Play();
    }
}

void AudioSourceComponent::Stop() {
    if (source_) source_->Stop();
}

bool AudioSourceComponent::isPlaying() const { return source_ && source_->IsPlaying(); }

void AudioSourceComponent::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSourceComponent::LateUpdate() {
    if (source_) ApplyFields();
}

void AudioSourceComponent::OnDisable() {
    // Dropping the source stops every voice it started; the next play makes a
    // new one from the fields.
    source_.reset();
}

} // namespace eng
