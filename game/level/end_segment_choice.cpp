/*
 * Replaces the generator's end template at start when the level number is a multiple of the
 * interval and is not the one last recorded.
 */
#include "game/level/end_segment_choice.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/platform/preference_store.h"
#include "game/flow/game_controller.h"
#include "game/level/level_generator.h"

namespace pip {

void EndSegmentChoice::Start() {
    GameController* gc = GameController::Instance.Get();
    auto* generator = object().GetComponent<LevelGenerator>();
    // An interval of 0 leaves here, before the modulo below could divide by it.
    if (!gc || !generator || !finaleEnd || finaleEveryLevels <= 0) return;
    const int level = gc->GetCurrentLevel();
    if (level <= 0 || level % finaleEveryLevels != 0) return;
    // Without a store nothing is remembered, so a matching level takes the finale on every load.
    eng::PreferenceStore* prefs = world().services.Get<eng::PreferenceStore>();
    if (prefs) {
        if (prefs->GetInt(kFinaleLevelKey, 0) == level) return;
        prefs->SetInt(kFinaleLevelKey, level);
    }
    generator->TrackEnd = finaleEnd;
}

ENG_REGISTER_COMPONENT(EndSegmentChoice, EndSegmentChoice::kExecutionOrder) {
    type.Field("finaleEnd", &EndSegmentChoice::finaleEnd).Field("finaleEveryLevels", &EndSegmentChoice::finaleEveryLevels);
}

} // namespace pip
