#pragma once
// A scene object's source of sound: an AudioSource on the world's audio
// backend (world.services, AudioBackend), driven through plain fields as
// scene data and game code set them.
//
// The fields are read back whenever they matter: before every play, and in
// each late frame step (after the frame's updates, sequences and tweens), so
// `source->volume = 0` written in an update or a tween mutes the one-shots and
// the own clip already sounding by the end of that frame (written in another
// late step, by the next one). `clip` likewise: a clip replaced while its
// predecessor plays stops the predecessor, and the new one waits for Play.
// `loop` is taken at Play and cannot change a voice already started.
//
// Without an audio backend in the world every call is silent. The source is
// made on first use, so a backend set after the component woke still counts;
// the backend must outlive the component (services outlive the world).
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/data_types.h"

namespace eng {

class AudioBackend;
class AudioSource;

class AudioSourceComponent : public Behaviour {
public:
    AudioSourceComponent();
    ~AudioSourceComponent() override;

    AssetRef<AudioClip> clip; // the source's own clip
    bool loop = false;
    float volume = 1;         // 0..1 over everything the source plays; 0 mutes
    // Starts the own clip each time the component is enabled (first when it
    // wakes), as a source carrying its scene's ambience would.
    bool playOnAwake = false;

    // Over whatever is sounding, without touching the own clip; an empty clip
    // plays nothing. volumeScale multiplies `volume` for this one-shot only.
    void PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale = 1);
    void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1);
    // For a clip that is not shared (made on the stack): it must outlive the sound.
    void PlayOneShot(const AudioClip* shot, float volumeScale = 1);
    // The own clip from its start; whatever it was playing stops first.
    void Play();
    // The own clip only; one-shots play out.
    void Stop();
    // The own clip, not the one-shots.
    bool isPlaying() const;

    void OnEnable() override;
    void LateUpdate() override;
    // Switched off or deactivated, a source falls silent, one-shots included.
    void OnDisable() override;

private:
    AudioSource* Source();
    void ApplyFields();

    std::unique_ptr<AudioSource> source_;
    float appliedVolume_ = -1; // the field value last given to source_
};

} // namespace eng
