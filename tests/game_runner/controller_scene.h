#pragma once
// The runner with its controller and everything the controller talks to: a
// ground strip under the route, four camera rigs, the model's animator, the
// interface with the tap gauge, the domino panel and both end panels, the
// event hub, the ledger and the preference store.
#include "engine/anim/animator.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_control.h"
#include "game/flow/game_events.h"
#include "game/flow/score_manager.h"
#include "game/runner/player_controller.h"
#include "game/ui/ui_manager.h"
#include "physics_scene.h"
#include "runner_scene.h"

namespace pip::test {

struct ControllerScene : RunnerScene {
    eng::PreferenceStore prefs;
    PhysicsScene physics{world};
    eng::Object* ground = nullptr;
    eng::CameraRig* camIntro = nullptr;
    eng::CameraRig* camGame = nullptr;
    eng::CameraRig* camPuzzle = nullptr;
    eng::CameraRig* camWin = nullptr;
    eng::Animator* animator = nullptr;
    UIManager* ui = nullptr;
    eng::Image* gauge = nullptr;
    eng::Object* dominosPanel = nullptr;
    eng::Object* lostPanel = nullptr;
    eng::Object* wonPanel = nullptr;
    ScoreManager* ledger = nullptr;
    CharacterControl* character = nullptr;
    PlayerController* pc = nullptr;

    explicit ControllerScene(float followerSpeed = 8.0f) {
        world.services.Set<eng::PreferenceStore>(&prefs);
        world.CreateObject("GameEvents")->AddComponent<GameEvents>();
        ledger = &world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        ground = physics.Box("Ground", {0, -0.3f, 200}, {20, 1, 420}, eng::kGroundLayer);

        auto rig = [&](const char* name, int priority) {
            auto& r = world.CreateObject(name)->AddComponent<eng::CameraRig>();
            r.priority = priority;
            return &r;
        };
        camIntro = rig("CamIntro", 20);
        camGame = rig("CamGame", 10);
        camPuzzle = rig("CamPuzzle", 0);
        camWin = rig("CamWin", 0);
        animator = &model->AddComponent<eng::Animator>();

        eng::Object* uiObject = world.CreateObject("UIManager");
        ui = &uiObject->AddComponent<UIManager>();
        eng::Object* gaugeObject = world.CreateObject("Progress", uiObject);
        gaugeObject->AddComponent<eng::RectTransform>();
        gauge = &gaugeObject->AddComponent<eng::Image>();
        ui->progressImage = gauge;
        dominosPanel = world.CreateObject("DominosPanel", uiObject);
        dominosPanel->SetActive(false);
        ui->dominosPanel = dominosPanel;
        lostPanel = world.CreateObject("Lost", uiObject);
        lostPanel->SetActive(false);
        ui->gameOverLostPanel = lostPanel;
        wonPanel = world.CreateObject("Won", uiObject);
        wonPanel->SetActive(false);
        ui->gameOverWonPanel = wonPanel;

        follower->speed = followerSpeed;
        character = &player->AddComponent<CharacterControl>();
        physics.Trigger(player, 0.3f);
        pc = &player->AddComponent<PlayerController>();
        pc->vCamIntro = camIntro;
        pc->vCamGame = camGame;
        pc->vCamPuzzle = camPuzzle;
        pc->vCamWin = camWin;
        pc->groundLayer = eng::LayerBit(eng::kGroundLayer);
        pc->pathFollower = follower;
        pc->animator = animator;
    }

    // Tagged objects the finale and the dance look for, away from the
    // route so that the runner never meets them on its own.
    eng::Object* Tagged(const char* name, const char* tag) {
        eng::Object* o = world.CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition({50, 0, 0});
        return o;
    }

    void Tap() { input.Down({300, 300}); input.Up({300, 300}); }
};

} // namespace pip::test
