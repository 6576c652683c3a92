#pragma once
// The settings panel's three persistent switches, by their keys in the
// preference store (1 on, 0 off). The panel writes a fresh install's switches
// on at its first frame.
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"

namespace pip {

constexpr const char* kSoundKey = "IsSoundOn";
constexpr const char* kMusicKey = "IsMusicOn";
constexpr const char* kVibrationKey = "IsVibrationOn";

// Without a store nothing was ever switched off: the default is on.
inline bool VibrationOn(eng::World* world) {
    auto* store = world ? world->services.Get<eng::PreferenceStore>() : nullptr;
    if (!store) return true;
    return store->GetInt(kVibrationKey) != 0;
}

} // namespace pip
