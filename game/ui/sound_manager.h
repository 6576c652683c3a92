#pragma once
// Every sound effect of the game through one audio source, and the music loop
// through a second one (its own child's), so the sound switch and the music
// switch act apart. The first manager created survives scene loads, and the
// music plays on through them; the copy each later load brings along removes
// itself. The sound switch of the settings mutes the effects through their
// source's volume, which therefore carries across loads with the surviving
// manager.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"

namespace eng {
class AudioClip;
class AudioSourceComponent;
} // namespace eng

namespace pip {

class SoundManager : public eng::Behaviour {
public:
    // The surviving manager. Written only by Awake.
    static eng::Handle<SoundManager> Instance;

    // --- fields, in their declared order ---
    eng::Handle<eng::AudioSourceComponent> audioSource; // taken from the own object in Awake
    eng::AssetRef<eng::AudioClip> Button;
    eng::AssetRef<eng::AudioClip> collectCash;
    eng::AssetRef<eng::AudioClip> collectIce;
    eng::AssetRef<eng::AudioClip> collectFire;
    eng::AssetRef<eng::AudioClip> walkOnIce;
    eng::AssetRef<eng::AudioClip> walkOnFire;
    eng::AssetRef<eng::AudioClip> tap;
    eng::AssetRef<eng::AudioClip> bridgeFreeze;
    eng::AssetRef<eng::AudioClip> honeyIncrease;
    eng::AssetRef<eng::AudioClip> win;
    eng::AssetRef<eng::AudioClip> wrongSFX;
    eng::AssetRef<eng::AudioClip> wrongTile; // a refused domino tile
    eng::AssetRef<eng::AudioClip> music;     // looped while the music switch is on
    eng::Handle<eng::AudioSourceComponent> musicSource;

    void Awake() override;

    void PlayButton();
    void PlayCollectCash();
    void PlayCollectIce();
    void PlayCollectFire();
    void PlayWalkOnIce();
    void PlayWalkOnFire();
    void PlayTap();
    void PlayWin();
    void PlayBridgeFreeze();
    void PlayHoneyIncrease();
    void PlayWrongSFX();
    void PlayWrongTile();
    // Starts the loop unless it is already playing (every load applies the
    // stored switch, and the music must not restart with each level).
    void PlayMusic();
    void StopMusic();
    void Mute();
    void UnMute();
    void Stop();

private:
    void PlayOneShot(const eng::AssetRef<eng::AudioClip>& clip);
    void PlayOwnClip(const eng::AssetRef<eng::AudioClip>& clip);
};

} // namespace pip
