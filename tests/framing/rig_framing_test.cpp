// Every camera rig of the shipped scene frames the runner, whichever way the
// track has turned: the rigs' offsets are authored for a runner heading +Z,
// and a rig that turns only half of its framing with the runner (the follow
// offset but not the aim) stares at the verge after a quarter turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/bot.h"
#include "app/engine_link.h"
#include "app/game_host.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/camera_math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_view.h"
#include "engine/time/frame_loop.h"
#include "game/character/character_control.h"
#include "game/runner/path_follower.h"
#include "game/runner/player_controller.h"

namespace pip {
namespace {

constexpr glm::ivec2 kWindow{540, 960};
constexpr float kFrame = 1.0f / 60.0f;

struct ShippedScene {
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::CreateNull();
    GameHost host;
    std::string error;

    bool Start(const std::string& endSegment = "") {
        LinkEngineComponents();
        Options o;
        o.headless = true;
        o.seedGiven = true;
        o.endSegment = endSegment;
        HostPaths paths;
        paths.assets = PIPDASH_ASSETS_DIR;
        paths.generated = PIPDASH_GENERATED_DIR;
        if (!host.Start(o, paths, renderer.get(), error, {}, /*memoryOnlyPrefs=*/true)) return false;
        host.world().input.screenSize = kWindow;
        eng::RunFrames(host.world(), 2, 1.0f / 60.0f);
        return true;
    }
    eng::World& world() { return host.world(); }
};

// Whether an opaque drawn shape of the scene stands between the camera and a
// point. Every primitive mesh fills the unit cube of its object (its bounds
// are taken, which errs toward "hidden"); the runner's own parts do not count.
bool Hidden(eng::World& world, const eng::Object& runner, glm::vec3 from, glm::vec3 to) {
    for (eng::MeshRenderer* m : world.FindObjectsOfType<eng::MeshRenderer>()) {
        if (m->meshAsset || m->material.Transparent()) continue;
        bool own = false;
        for (const eng::Object* o = &m->object(); o && !own; o = o->parent()) own = o == &runner;
        if (own) continue;
        // Into the box's own space, where it is the unit cube about the origin.
        const glm::mat4 inv = glm::inverse(m->transform().localToWorld());
        const glm::vec3 a = glm::vec3(inv * glm::vec4(from, 1.0f));
        const glm::vec3 d = glm::vec3(inv * glm::vec4(to, 1.0f)) - a;
        float t0 = 0.0f, t1 = 1.0f;
        for (int k = 0; k < 3 && t0 <= t1; ++k) {
            if (std::fabs(d[k]) < 1e-9f) {
                if (std::fabs(a[k]) > 0.5f) t1 = -1.0f;
                continue;
            }
            float lo = (-0.5f - a[k]) / d[k], hi = (0.5f - a[k]) / d[k];
            if (lo > hi) std::swap(lo, hi);
            t0 = std::max(t0, lo);
            t1 = std::min(t1, hi);
        }
        if (t0 <= t1) return true;
    }
    return false;
}

// Where a world point lands, as shares of the frame: (0, 0) bottom left.
glm::vec2 InFrame(const eng::CameraView& view, glm::vec3 p) {
    const glm::vec3 s = eng::WorldToScreen(view, kWindow, p);
    if (s.z <= 0.0f || s.z >= 1.0f) return glm::vec2(-1.0f);
    return glm::vec2(s.x / float(kWindow.x), s.y / float(kWindow.y));
}

TEST(RigFraming, EveryRigOfTheSceneKeepsTheRunnerInTheMiddleAfterALeftAndARightTurn) {
    ShippedScene scene;
    ASSERT_TRUE(scene.Start()) << scene.error;
    eng::Object* runner = scene.world().Find("Runner");
    eng::Object* player = scene.world().Find("Player");
    eng::Object* cameras = scene.world().Find("Cameras");
    ASSERT_TRUE(runner && player && cameras);

    const char* rigs[] = {"vCamIntro", "vCamGame", "vCamPuzzle", "vCamWin", "CamFinale"};
    struct Heading {
        const char* name;
        float yaw;
    };
    const Heading headings[] = {{"before any turn", 0.0f}, {"after a right turn", 90.0f}, {"after a left turn", -90.0f}};
    for (const Heading& h : headings) {
        // Where the track has carried the runner by then; the rigs frame it
        // from wherever it is.
        runner->transform().SetPosition(glm::vec3(40.0f, 0.0f, 120.0f));
        runner->transform().SetRotation(eng::EulerToQuat({0.0f, h.yaw, 0.0f}));
        const glm::vec3 chest = player->transform().position() + glm::vec3(0.0f, 0.9f, 0.0f);
        for (const char* name : rigs) {
            eng::Object* o = cameras->FindChild(name);
            eng::CameraRig* rig = o ? o->GetComponent<eng::CameraRig>() : nullptr;
            ASSERT_NE(rig, nullptr) << name;
            rig->ResetDamping();
            const glm::vec2 at = InFrame(rig->Evaluate(1.0f / 60.0f), chest);
            EXPECT_TRUE(at.x > 0.25f && at.x < 0.75f && at.y > 0.15f && at.y < 0.85f)
                << name << " " << h.name << ": the runner at " << at.x << ", " << at.y << " of the frame";
        }
    }
}

// The two finales, played by the bot: the runner stands in the middle of the
// frame and no scenery stands in front of it, while the player taps and, in
// the domino finale, when the game camera is back before the run-out (the
// finish arch's bar used to hide all of the runner but the head; the
// character's finale used to frame an empty pad).
TEST(RigFraming, BothFinalesShowTheRunnerUncoveredInTheMiddleOfTheFrame) {
    struct Moment {
        const char* name;
        std::function<bool(eng::World&, const eng::Object& player)> reached;
    };
    auto tapping = [](eng::World&, const eng::Object& player) {
        const PlayerController* pc = player.GetComponent<PlayerController>();
        const CharacterControl* cc = player.GetComponent<CharacterControl>();
        return (pc && pc->startEndTaping) || (cc && cc->startEndTaping);
    };
    auto gameCameraBeforeRunOut = [](eng::World& w, const eng::Object& player) {
        const eng::CameraBrain* brain = eng::CameraBrain::Find(w);
        const eng::CameraRig* live = brain ? brain->LiveRig() : nullptr;
        const PathFollower* follower = player.parent() ? player.parent()->GetComponent<PathFollower>() : nullptr;
        return live && live->object().name() == "vCamGame" && !brain->IsBlending() && follower &&
               follower->speed == 0.0f;
    };
    struct Case {
        const char* endSegment;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"dominos", {{"domino finale, tapping", tapping}, {"domino finale, before the run-out", gameCameraBeforeRunOut}}},
        {"finale", {{"character finale, tapping", tapping}}},
    };
    for (const Case& c : cases) {
        ShippedScene scene;
        ASSERT_TRUE(scene.Start(c.endSegment)) << scene.error;
        eng::World& w = scene.world();
        eng::ScriptedInputBackend input;
        input.SetScreenSize(kWindow);
        Bot bot(input, BotOptions{});
        eng::ScreenView seen;
        eng::Object* player = w.Find("Player");
        ASSERT_NE(player, nullptr);
        auto frame = [&] {
            eng::RunFrame(w, kFrame, &input);
            eng::SeeScreen(w, kWindow, seen);
            bot.AfterFrame(seen, kFrame);
        };
        for (const Moment& m : c.moments) {
            for (int f = 0; f < 120 * 60 && !m.reached(w, *player); ++f) frame();
            ASSERT_TRUE(m.reached(w, *player)) << m.name << " never came";
            // Let a blend into the moment's rig land.
            for (int f = 0; f < 90 && eng::CameraBrain::Find(w)->IsBlending(); ++f) frame();
            const eng::CameraView view = eng::CameraBrain::Find(w)->CurrentView();
            eng::Object* model = player->GetChild(0);
            ASSERT_NE(model, nullptr);
            EXPECT_TRUE(model->activeInHierarchy()) << m.name << ": the runner is not on the pad";
            const glm::vec3 feet = model->transform().position();
            for (const float height : {0.9f, 1.6f}) {
                const glm::vec3 p = feet + glm::vec3(0.0f, height, 0.0f);
                const glm::vec2 at = InFrame(view, p);
                EXPECT_TRUE(at.x > 0.2f && at.x < 0.8f && at.y > 0.15f && at.y < 0.85f)
                    << m.name << ": the runner at " << at.x << ", " << at.y << " of the frame";
                EXPECT_FALSE(Hidden(w, *player, view.position, p))
                    << m.name << ": scenery in front of the runner at height " << height;
            }
        }
    }
}

} // namespace
} // namespace pip
