// The settings panel's three persistent switches, the link buttons, the rate
// button and the promo video.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/links.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/video_player.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

constexpr const char* kSoundKey = "IsSoundOn";
constexpr const char* kMusicKey = "IsMusicOn";
constexpr const char* kVibrationKey = "IsVibrationOn";

const glm::vec2 kKnobOn(26.0f, 0.0f);
const glm::vec2 kKnobOff(-33.0f, 0.0f);
constexpr float kKnobSeconds = 0.5f;

// Only web pages are opened: the addresses come from data (the build's
// settings, the scene's promo links), and the system opener would act on
// a file path or an option just as readily.
void OpenLink(eng::World& world, const std::string& url) {
    if (url.empty()) return;
    if (!eng::IsHttpsLink(url)) {
        eng::Log::Line("Link not opened, not an https address: " + url);
        return;
    }
    if (auto* links = world.services.Get<eng::LinkOpener>()) links->Open(url);
}

} // namespace

void UIManager::PlaceKnobAtOnce(eng::RectTransform* knob, bool on) {
    if (knob) knob->anchoredPosition = on ? kKnobOn : kKnobOff;
}

void UIManager::SetupSettings() {
    auto* store = world().services.Get<eng::PreferenceStore>();
    struct Switch {
        const char* key;
        eng::RectTransform* knob;
        void (UIManager::*toggle)(bool);
    };
    const Switch switches[] = {
        {kSoundKey, soundKnob.Get(), &UIManager::ToggleSound},
        {kMusicKey, MusicKnob.Get(), &UIManager::ToggleMusic},
        {kVibrationKey, VibrationKnob.Get(), &UIManager::ToggleVibration},
    };
    for (const Switch& s : switches) {
        bool on = true;
        // A fresh install places no knob at once: each slides from where the
        // scene has it to the on position.
        if (store && store->HasKey(s.key)) {
            on = store->GetInt(s.key) != 0;
            PlaceKnobAtOnce(s.knob, on);
        } else if (store) {
            store->SetInt(s.key, 1);
        }
        (this->*s.toggle)(on);
    }
}

void UIManager::ToggleSwitch(const char* key, bool on, eng::RectTransform* knob, eng::Image* background) {
    if (auto* store = world().services.Get<eng::PreferenceStore>()) store->SetInt(key, on ? 1 : 0);
    // Unscaled: the settings panel holds the time scale at 0 while it is open.
    if (knob) eng::TweenAnchorPos(*knob, on ? kKnobOn : kKnobOff, kKnobSeconds).SetUnscaled();
    if (background) background->sprite = on ? greenImage : purpleImage;
}

void UIManager::ToggleSound(bool OnOff) {
    ToggleSwitch(kSoundKey, OnOff, soundKnob.Get(), SoundButton.Get());
    if (auto* sound = SoundManager::Instance.Get()) {
        if (OnOff) sound->UnMute();
        else sound->Mute();
    }
}

void UIManager::ToggleMusic(bool OnOff) {
    ToggleSwitch(kMusicKey, OnOff, MusicKnob.Get(), MusicButton.Get());
    if (auto* sound = SoundManager::Instance.Get()) {
        if (OnOff) sound->PlayMusic();
        else sound->StopMusic();
    }
}

void UIManager::ToggleVibration(bool OnOff) {
    ToggleSwitch(kVibrationKey, OnOff, VibrationKnob.Get(), VibrationButton.Get());
}

void UIManager::SettingClicked(const char* key, void (UIManager::*toggle)(bool)) {
    auto* store = world().services.Get<eng::PreferenceStore>();
    if (!store || !store->HasKey(key)) return;
    (this->*toggle)(store->GetInt(key) == 0);
}

void UIManager::SoundSettingClicked() { SettingClicked(kSoundKey, &UIManager::ToggleSound); }
void UIManager::MusicSettingClicked() { SettingClicked(kMusicKey, &UIManager::ToggleMusic); }
void UIManager::VibrationSettingClicked() { SettingClicked(kVibrationKey, &UIManager::ToggleVibration); }

bool UIManager::IsVibrationOn() {
    auto* store = world().services.Get<eng::PreferenceStore>();
    // Without a store nothing was ever switched off: the default is on.
    if (!store) return true;
    return store->GetInt(kVibrationKey) != 0;
}

void UIManager::FacebookSettingClicked() {
    if (auto* s = world().services.Get<eng::BuildSettings>()) OpenLink(world(), s->facebookUrl);
}

void UIManager::InstagramSettingClicked() {
    if (auto* s = world().services.Get<eng::BuildSettings>()) OpenLink(world(), s->instagramUrl);
}

void UIManager::TwitterSettingClicked() {
    if (auto* s = world().services.Get<eng::BuildSettings>()) OpenLink(world(), s->twitterUrl);
}

void UIManager::openRateURL() {
    if (auto* s = world().services.Get<eng::BuildSettings>()) OpenLink(world(), s->RateUrl());
}

void UIManager::openCurrentPromoURL() {
    if (currentVideo < 0) return;
    const auto index = static_cast<size_t>(currentVideo);
    if (index < promoVidLinks.size()) {
        OpenLink(world(), promoVidLinks[index]);
        return;
    }
    // A scene that leaves the links out uses the build's own list, by the same index.
    if (auto* s = world().services.Get<eng::BuildSettings>())
        if (index < s->promoVideos.size()) OpenLink(world(), s->promoVideos[index].link);
}

void UIManager::ShuffleVideoPlayer() {
    if (promoVids.empty()) return;
    currentVideo = world().random.Range(0, static_cast<int>(promoVids.size()));
    if (auto* player = videoPlayer.Get()) player->clip = promoVids[static_cast<size_t>(currentVideo)];
}

} // namespace pip
