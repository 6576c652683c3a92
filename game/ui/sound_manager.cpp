/*
 * Sends clips to two audio sources: effects to the one on the manager's own object, music to
 * another that the data sets. Awake has to run before an effect can sound, because it looks up the
 * effect source; until then the effect calls return early. Effects take one of two ways:
 * PlayOneShot hands the clip over for a single sounding, while PlayOwnClip assigns it to the
 * source and plays that. Mute, UnMute and Stop act on the effect source, StopMusic on the music
 * source.
 */
#include "game/ui/sound_manager.h"

#include "engine/audio/audio_source_component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

eng::Handle<SoundManager> SoundManager::Instance;

void SoundManager::Awake() {
    // The handle is tested, not a flag, so if the surviving manager is ever gone the next one to
    // awake takes its place.
    if (Instance.Get() == nullptr) {
        Instance = this;
        world().DontDestroyOnLoad(&object());
    } else {
        world().Destroy(&object());
    }
    // A second manager reaches this line as well, but Instance still names the first, so calls
    // made through Instance use the first one's source.
    audioSource = object().GetComponent<eng::AudioSourceComponent>();
}

void SoundManager::PlayOneShot(const eng::AssetRef<eng::AudioClip>& clip) {
    auto* source = audioSource.Get();
    if (!source || !clip) return;
    source->PlayOneShot(clip);
}

void SoundManager::PlayOwnClip(const eng::AssetRef<eng::AudioClip>& clip) {
    auto* source = audioSource.Get();
    if (!source) return;
    // The path sounds play once per contact; the contact's end cuts them.
    source->clip = clip;
    // The source keeps its loop flag between calls, so it is cleared each time; left on, a path
    // sound would repeat until Stop.
    source->loop = false;
    source->Play();
}

void SoundManager::PlayButton() { PlayOneShot(Button); }
void SoundManager::PlayCollectCash() { PlayOneShot(collectCash); }
void SoundManager::PlayCollectIce() { PlayOneShot(collectIce); }
void SoundManager::PlayCollectFire() { PlayOneShot(collectFire); }
// The two walking sounds share the source's one clip slot, so starting fire after ice replaces the
// ice clip.
void SoundManager::PlayWalkOnIce() { PlayOwnClip(walkOnIce); }
void SoundManager::PlayWalkOnFire() { PlayOwnClip(walkOnFire); }
void SoundManager::PlayTap() { PlayOneShot(tap); }
void SoundManager::PlayWin() { PlayOneShot(win); }
void SoundManager::PlayBridgeFreeze() { PlayOneShot(bridgeFreeze); }
void SoundManager::PlayHoneyIncrease() { PlayOneShot(honeyIncrease); }
void SoundManager::PlayWrongSFX() { PlayOneShot(wrongSFX); }
void SoundManager::PlayWrongTile() { PlayOneShot(wrongTile); }

void SoundManager::PlayMusic() {
    auto* source = musicSource.Get();
    if (!source || !music) return;
    // Both tests are needed: a source playing some other clip is switched to the music, and one
    // that holds the music but was stopped starts again.
    if (source->isPlaying() && source->clip.asset == music.asset) return;
    source->clip = music;
    source->loop = true;
    source->Play();
}

void SoundManager::StopMusic() {
    if (auto* source = musicSource.Get()) source->Stop();
}

// Only the volume changes. The play methods do not ask whether sound is off, so effects still
// start while muted, at volume 0.
void SoundManager::Mute() {
    if (auto* source = audioSource.Get()) source->volume = 0.0f;
}

// Sets full volume, not a level kept from before Mute.
void SoundManager::UnMute() {
    if (auto* source = audioSource.Get()) source->volume = 1.0f;
}

void SoundManager::Stop() {
    if (auto* source = audioSource.Get()) source->Stop();
}

// The quoted names are what data and calls by name go by, so a member can be renamed in C++ as
// long as its string here stays the same.
ENG_REGISTER_COMPONENT(SoundManager, 0) {
    // audioSource is taken from the manager's own object, not from data.
    type.Field("Button", &SoundManager::Button)
        .Field("collectCash", &SoundManager::collectCash)
        .Field("collectIce", &SoundManager::collectIce)
        .Field("collectFire", &SoundManager::collectFire)
        .Field("walkOnIce", &SoundManager::walkOnIce)
        .Field("walkOnFire", &SoundManager::walkOnFire)
        .Field("tap", &SoundManager::tap)
        .Field("bridgeFreeze", &SoundManager::bridgeFreeze)
        .Field("honeyIncrease", &SoundManager::honeyIncrease)
        .Field("win", &SoundManager::win)
        .Field("wrongSFX", &SoundManager::wrongSFX)
        .Field("wrongTile", &SoundManager::wrongTile)
        .Field("music", &SoundManager::music)
        .Field("musicSource", &SoundManager::musicSource)
        .Operation("PlayButton", &SoundManager::PlayButton)
        .Operation("PlayCollectCash", &SoundManager::PlayCollectCash)
        .Operation("PlayCollectIce", &SoundManager::PlayCollectIce)
        .Operation("PlayCollectFire", &SoundManager::PlayCollectFire)
        .Operation("PlayWalkOnIce", &SoundManager::PlayWalkOnIce)
        .Operation("PlayWalkOnFire", &SoundManager::PlayWalkOnFire)
        .Operation("PlayTap", &SoundManager::PlayTap)
        .Operation("PlayWin", &SoundManager::PlayWin)
        .Operation("PlayBridgeFreeze", &SoundManager::PlayBridgeFreeze)
        .Operation("PlayHoneyIncrease", &SoundManager::PlayHoneyIncrease)
        .Operation("PlayWrongSFX", &SoundManager::PlayWrongSFX)
        .Operation("PlayWrongTile", &SoundManager::PlayWrongTile)
        .Operation("PlayMusic", &SoundManager::PlayMusic)
        .Operation("StopMusic", &SoundManager::StopMusic)
        .Operation("Mute", &SoundManager::Mute)
        .Operation("UnMute", &SoundManager::UnMute)
        .Operation("Stop", &SoundManager::Stop);
}

} // namespace pip
