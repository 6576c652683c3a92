#pragma once
// Picks the level's end segment before the track is built. Every
// `finaleEveryLevels`-th level ends once with `finaleEnd`, the character's
// tapping finale; every other track keeps the generator's own `TrackEnd`,
// the domino finale and dance.
//
// Watch out: only the dance advances the level number, the finale's won panel
// reloads the same level. So a level gets the finale once, remembered under
// "Finale_Level", and its next load (won or retried) ends with the dance,
// which moves on. Without that memory every such level would repeat forever.
//
// Sits beside the LevelGenerator and takes its first frame before it, so the
// controller's request for the track already sees the choice. A run that
// forces one end segment for every level switches this off.
#include "engine/core/component.h"
#include "engine/data/data_types.h"

namespace pip {

class EndSegmentChoice : public eng::Behaviour {
public:
    static constexpr int kExecutionOrder = -110;
    static constexpr const char* kFinaleLevelKey = "Finale_Level";

    eng::TemplateRef finaleEnd;
    // 0 or less: never.
    int finaleEveryLevels = 0;

    void Start() override;
};

} // namespace pip
