#pragma once
// A runner in a scene built in code: the controller, a route along +Z, the
// rig with its follower and swerve input, the "Player" under it and the model
// under that. Each test adds the pieces it talks to.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/path/bezier_path.h"
#include "engine/path/path_creator.h"
#include "engine/time/frame_loop.h"
#include "game/flow/game_controller.h"
#include "game/runner/path_follower.h"
#include "game/runner/swerve_input_system.h"

namespace pip::test {

constexpr float kDt = 1.0f / 60.0f;

inline std::vector<glm::vec3> StraightRoute(float length = 400.0f) { return {{0, 0, 0}, {0, 0, length}}; }

struct RunnerScene {
    eng::World world;
    eng::ScriptedInputBackend input;
    GameController* controller = nullptr;
    eng::Object* route = nullptr;
    eng::PathCreator* path = nullptr;
    eng::Object* rig = nullptr;
    SwerveInputSystem* swerve = nullptr;
    PathFollower* follower = nullptr;
    eng::Object* player = nullptr;
    eng::Object* model = nullptr;

    explicit RunnerScene(const std::vector<glm::vec3>& routePoints = StraightRoute()) {
        // A window at the interface's reference size: a window pixel of the
        // script is a pixel of the move factor.
        input.SetScreenSize({1080, 1920});
        controller = &world.CreateObject("GameController")->AddComponent<GameController>();
        route = world.CreateObject("Route");
        path = &route->AddComponent<eng::PathCreator>();
        if (!routePoints.empty()) path->holder().SetBezierPath(eng::BezierPath(routePoints, false));
        rig = world.CreateObject("Runner");
        swerve = &rig->AddComponent<SwerveInputSystem>();
        follower = &rig->AddComponent<PathFollower>();
        follower->route = path;
        player = world.CreateObject("Player", rig);
        player->SetTag("Player");
        model = world.CreateObject("Model", player);
        controller->player = player;
    }

    void Frames(int n) { eng::RunFrames(world, n, kDt, &input); }
    // Whole frames covering `seconds` of game time at time scale 1.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
    void StartPlay() { controller->isGameStarted = true; }
    float SideOffset() const { return player->transform().localPosition().x; }
};

} // namespace pip::test
