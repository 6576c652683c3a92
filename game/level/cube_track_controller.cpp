#include "game/level/cube_track_controller.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/tween/tween_ops.h"

namespace pip {

void CubeTrackController::Start() { RotateRandomCubesLine(); }

void CubeTrackController::RotateRandomCubesLine() {
    const bool leftSpins = world().random.Range(0, 2) == 0;
    const auto& spinning = leftSpins ? trackLeft : trackRight;
    const auto& settling = leftSpins ? trackRight : trackLeft;
    const int defaultLayer = eng::NameToLayer("Default");
    const int groundLayer = eng::NameToLayer("Ground");

    for (const auto& h : spinning) {
        eng::Object* cube = h.Get();
        if (!cube) continue;
        cube->SetLayer(defaultLayer);
        auto* box = cube->GetComponent<eng::BoxCollider>();
        if (!box) return; // the scene builds every cube with one
        box->SetEnabled(false);
        // Adds a full turn per loop about the cube's own X, each loop from the
        // same start, so it spins evenly for as long as the segment lives.
        // Its box stays off all that time (only a settling cube's comes on),
        // so the spin is only ever seen and rests where nothing draws it. It
        // is how a player tells this line from the floor: a look that draws
        // nothing still sees it turn.
        eng::TweenLocalRotate(*cube, glm::vec3(360.0f, 0.0f, 0.0f), rotationDuration * 3.0f,
                              eng::RotateMode::LocalAxisAdd)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Restart)
            .SetCosmetic()
            .SetCue();
    }

    const char* settledLine = leftSpins ? "right Track Completed 90" : "left Track Completed 90";
    for (const auto& h : settling) {
        eng::Object* cube = h.Get();
        if (!cube) continue;
        // Floor only once flat: until the tween completes the cube keeps the
        // layer and collider state the segment gave it.
        eng::Handle<eng::Object> handle = h;
        eng::TweenLocalRotate(*cube, glm::vec3(0.0f), rotationDuration, eng::RotateMode::FastBeyond360)
            .OnComplete([handle, settledLine, groundLayer] {
                eng::Log::Line(settledLine);
                eng::Object* c = handle.Get();
                if (!c) return;
                c->SetLayer(groundLayer);
                if (auto* box = c->GetComponent<eng::BoxCollider>()) box->SetEnabled(true);
            });
    }
}

ENG_REGISTER_COMPONENT(CubeTrackController, 0) {
    type.Field("trackLeft", &CubeTrackController::trackLeft)
        .Field("trackRight", &CubeTrackController::trackRight)
        .Field("rotationDuration", &CubeTrackController::rotationDuration)
        .Field("Ground", &CubeTrackController::Ground)
        .Field("Default", &CubeTrackController::Default)
        .Operation("RotateRandomCubesLine", &CubeTrackController::RotateRandomCubesLine);
}

} // namespace pip
