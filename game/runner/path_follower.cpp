/*
 * Places the rig on its route every frame and passes sideways input on to the rig's first child.
 * Start resolves the handles and subscribes to route changes; Update then advances
 * distanceTravelled, samples the route there, turns the rig and last shifts the child. Forward
 * motion is a single number, distanceTravelled, so a rebuilt route only needs that number
 * recomputed, which OnPathChanged does. The sideways offset lives in the child's local X and
 * leaves the rig on the centre line.
 */
#include "game/runner/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/path/path_creator.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/runner/swerve_input_system.h"

ENG_REGISTER_ENUM(eng::EndOfPathInstruction, {{eng::EndOfPathInstruction::Loop, "Loop"},
                                              {eng::EndOfPathInstruction::Reverse, "Reverse"},
                                              {eng::EndOfPathInstruction::Stop, "Stop"}});

namespace pip {

namespace {

// With no controller the game counts as not started, so the rig is still placed on the route but
// neither advances nor swerves.
bool GameStarted() {
    const GameController* gc = GameController::Instance.Get();
    return gc && gc->isGameStarted;
}

} // namespace

void PathFollower::Awake() {
    // The rig carrying the Player stops when the level is lost.
    const eng::Handle<PathFollower> self(this);
    // The event names the player that stopped, so each follower checks that this player is its own
    // direct child before it zeroes its speed.
    GameEvents::Of(world()).onRunnerStopped.Subscribe([self](eng::Object* player) {
        PathFollower* f = self.Get();
        if (f && player && player->parent() == &f->object() && f->object().GetComponent<PathFollower>() == f)
            f->speed = 0.0f;
    });
}

void PathFollower::Start() {
    swerveInputSystem = object().GetComponent<SwerveInputSystem>();
    if (eng::Object* player = object().GetChild(0)) {
        player_ = player->handle();
        characterControl_ = player->GetComponent<CharacterControl>();
    }
    if (eng::PathCreator* path = route.Get()) {
        // The handle, not `this`: the route may outlive the rig.
        eng::Handle<PathFollower> self(this);
        path->holder().SubscribeChanged([self] {
            if (PathFollower* f = self.Get()) f->OnPathChanged();
        });
    }
}

void PathFollower::Update() {
    const eng::PathCreator* path = route.Get();
    if (!path || !path->hasPath()) return;
    const bool started = GameStarted();

    // At speed 5 and a 0.02 s frame this adds 0.1 units. The sum is not wrapped at the route's end
    // here; endOfPathInstruction goes into both lookups below and must be the same in each, or
    // position and heading would disagree.
    if (started) distanceTravelled += speed * world().time.deltaTime;

    // Placed and turned even while standing, so the rig stays pinned to the
    // route when it is rebuilt under it.
    eng::Transform& rig = transform();
    rig.SetPosition(path->GetPointAtDistance(distanceTravelled, endOfPathInstruction));
    // Yaw only: the route's pitch and roll would tip the runner over on slopes.
    const glm::quat r = path->GetRotationAtDistance(distanceTravelled, endOfPathInstruction);
    // glm takes w first, then x, y, z. Dropping x and z leaves the turn about Y, which is no
    // longer unit length and has to be normalized before use.
    const glm::quat yaw(r.w, 0.0f, r.y, 0.0f);
    // A heading turned upside down has no yaw part left to keep.
    if (glm::length(yaw) > 1e-6f) rig.SetRotation(glm::normalize(yaw));

    const SwerveInputSystem* input = swerveInputSystem.Get();
    eng::Object* player = player_.Get();
    if (started && input && player && canMoveSideWays && std::fabs(input->MoveFactorX()) > kMoveThresholdPixels) {
        eng::Transform& t = player->transform();
        glm::vec3 p = t.localPosition();
        // The factor is already a distance per frame, so it is not multiplied by deltaTime. A
        // factor of 50 moves the child 0.5 units; from x = 3.2 that would give 3.7, which is
        // clamped to 3.4.
        p.x = std::clamp(p.x + input->MoveFactorX() / kPixelsPerUnit, kLeftBound, kRightBound);
        t.SetLocalPosition(p);
    }

    // Runs last because it overwrites the route yaw set above. Without a character the route's
    // heading stands.
    if (const CharacterControl* cc = characterControl_.Get(); cc && !cc->canRotate) rig.SetEulerAngles(FixedFacing());
}

void PathFollower::OnPathChanged() {
    const eng::PathCreator* path = route.Get();
    if (!path || !path->hasPath()) return;
    // The old distance may mean another spot on the rebuilt route. Projecting the rig's current
    // position gives the nearest distance on the new one, so the next Update does not jump along
    // it.
    distanceTravelled = path->GetClosestDistanceAlongPath(transform().position());
}

ENG_REGISTER_COMPONENT(PathFollower, 0) {
    type.Field("route", &PathFollower::route)
        .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Field("speed", &PathFollower::speed)
        .Field("distanceTravelled", &PathFollower::distanceTravelled)
        .Field("canMoveSideWays", &PathFollower::canMoveSideWays)
        .Field("maxSideMovementLimit", &PathFollower::maxSideMovementLimit)
        .Field("SideMovementSpeed", &PathFollower::SideMovementSpeed)
        .Field("previousPos", &PathFollower::previousPos)
        .Field("newXPos", &PathFollower::newXPos)
        .Operation("OnPathChanged", &PathFollower::OnPathChanged);
}

} // namespace pip
