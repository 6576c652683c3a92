/*
 * Keeps three on/off switches in step across the preference store, their widgets and the sound
 * manager, and stops game time while the panel is open. Start draws the video, then runs each
 * switch's toggle with its stored value; a later click runs the same toggle with the opposite
 * value. The toggles share ToggleSwitch for the stored value and the widgets, and the sound and
 * music ones then act on the sound manager. The widgets must be taken before Start, which reads
 * them.
 */
#include "game/ui/settings_panel.h"

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/set_active.h"
#include "game/flow/sound_manager.h"
#include "game/ui/settings_keys.h"

namespace pip {

namespace {

const glm::vec2 kKnobOn(26.0f, 0.0f);
const glm::vec2 kKnobOff(-33.0f, 0.0f);
constexpr float kKnobSeconds = 0.5f;

eng::PreferenceStore* Store(eng::World* world) {
    return world ? world->services.Get<eng::PreferenceStore>() : nullptr;
}

} // namespace

void SettingsPanel::Start() {
    ShuffleVideoPlayer();
    SetupSettings();
}

void SettingsPanel::ShowSettingsPanelPanel() {
    SetActive(w_.panel, true);
    SetPaused(true);
}

void SettingsPanel::ShowSettingsMenu() {
    SetPaused(true);
    SetActive(w_.panel, true);
}

void SettingsPanel::HideSettingsPanel() {
    SetActive(w_.panel, false);
    SetPaused(false);
}

// The earlier scale is not remembered: closing sets exactly 1.
void SettingsPanel::SetPaused(bool paused) {
    if (eng::World* w = world()) w->time.timeScale = paused ? 0.0f : 1.0f;
}

void SettingsPanel::SetupSettings() {
    eng::PreferenceStore* store = Store(world());
    struct Row {
        const char* key;
        const Switch& s;
        void (SettingsPanel::*toggle)(bool);
    };
    const Row rows[] = {
        {kSoundKey, w_.sound, &SettingsPanel::ToggleSound},
        {kMusicKey, w_.music, &SettingsPanel::ToggleMusic},
        {kVibrationKey, w_.vibration, &SettingsPanel::ToggleVibration},
    };
    for (const Row& row : rows) {
        // Stays true without a store too, so the toggle below still runs and brings face, knob and
        // sound to the default.
        bool on = true;
        // A fresh install places no knob at once: each slides from where the
        // scene has it to the on position.
        if (store && store->HasKey(row.key)) {
            // The knob jumps to its stored place first, so the slide started by the toggle below
            // begins at its target and shows no movement. A stored 0 puts it at x -33, any other
            // value at 26.
            on = store->GetInt(row.key) != 0;
            if (auto* knob = row.s.knob.Get()) knob->anchoredPosition = on ? kKnobOn : kKnobOff;
        } else if (store) {
            store->SetInt(row.key, 1);
        }
        (this->*row.toggle)(on);
    }
}

void SettingsPanel::ToggleSwitch(const char* key, bool on, const Switch& s) {
    if (auto* store = Store(world())) store->SetInt(key, on ? 1 : 0);
    // Unscaled: the panel holds the time scale at 0 while it is open.
    if (auto* knob = s.knob.Get()) eng::TweenAnchorPos(*knob, on ? kKnobOn : kKnobOff, kKnobSeconds).SetUnscaled();
    if (auto* face = s.face.Get()) face->sprite = on ? w_.onFace : w_.offFace;
}

void SettingsPanel::ToggleSound(bool OnOff) {
    ToggleSwitch(kSoundKey, OnOff, w_.sound);
    // Without a manager the choice is still stored, and SetupSettings applies it at the next
    // start.
    if (auto* sound = SoundManager::Instance.Get()) {
        if (OnOff) sound->UnMute();
        else sound->Mute();
    }
}

void SettingsPanel::ToggleMusic(bool OnOff) {
    ToggleSwitch(kMusicKey, OnOff, w_.music);
    if (auto* sound = SoundManager::Instance.Get()) {
        if (OnOff) sound->PlayMusic();
        else sound->StopMusic();
    }
}

void SettingsPanel::ToggleVibration(bool OnOff) { ToggleSwitch(kVibrationKey, OnOff, w_.vibration); }

// Flips the stored value, not the knob's position, so a click during the half-second slide already
// reverses the new choice: stored 1 makes the comparison false and switches off. A missing key
// leaves nothing to flip.
void SettingsPanel::SettingClicked(const char* key, void (SettingsPanel::*toggle)(bool)) {
    auto* store = Store(world());
    if (!store || !store->HasKey(key)) return;
    (this->*toggle)(store->GetInt(key) == 0);
}

void SettingsPanel::SoundSettingClicked() { SettingClicked(kSoundKey, &SettingsPanel::ToggleSound); }
void SettingsPanel::MusicSettingClicked() { SettingClicked(kMusicKey, &SettingsPanel::ToggleMusic); }
void SettingsPanel::VibrationSettingClicked() { SettingClicked(kVibrationKey, &SettingsPanel::ToggleVibration); }

bool SettingsPanel::IsVibrationOn() { return VibrationOn(world()); }

} // namespace pip
