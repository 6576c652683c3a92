// The ambient motions, stepped frame by frame on a bare world.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/data/asset_library.h"
#include "engine/data/template.h"
#include "engine/data/template_library.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"
#include "engine/physics/collider.h"
#include "engine/ui/rect_transform.h"
#include "game/ambient/fire_ice_vfx.h"
#include "game/ambient/hover_animation.h"
#include "game/ambient/motion_path.h"
#include "game/ambient/ray_rotate_animation.h"
#include "game/ambient/rotate_collectables.h"

namespace pip {
namespace {

// Runs a sway, a spin about Z, a looping turn and an effect that follows a path in fixed 60 Hz
// frames, then compares the pose after a known time with one worked out by hand. Worlds are built
// inside the tests, so no motion carries over from one to the next. StepSeconds turns seconds into
// whole frames, and the tolerances leave room for the rounding this brings. LocalYaw and
// AngleBetween reduce rotations to degrees. EffectTemplate puts JSON templates on disk for the
// tests that need an effect or a whole prop.
constexpr float kDt = 1.0f / 60.0f;

// Signed yaw in (-180, 180] from the local rotation.
float LocalYaw(const eng::Object& o) {
    // Angles above 180 are folded to the negative side, so a sway to the left reads as -30 and not
    // as 330; exactly 180 stays 180.
    float y = o.transform().localEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: 15
    // degrees apart gives cos(7.5°), about 0.991. The absolute value is needed because q and -q
    // are the same rotation, and the cap at 1 keeps a rounding excess from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Rounds to the nearest frame instead of cutting off. As a float, 1/60 is slightly too large, so
// 1.0 / kDt comes out just under 60 and a plain cast would run 59 frames.
void StepSeconds(eng::World& w, double seconds) {
    eng::RunFrames(w, static_cast<int>(std::lround(seconds / kDt)), kDt);
}

TEST(HoverAnimation, SwaysBetweenMinusAndPlusAngleOverTheDefaultPeriod) {
    eng::World w;
    eng::Object* o = w.CreateObject("Sign");
    // The tilt about X and Z is set only so that the end of the test can see it overwritten.
    o->transform().SetLocalEulerAngles({10.0f, 0.0f, 20.0f});
    auto& hover = o->AddComponent<HoverAnimation>();

    // Quarter, half and three quarters of the 2π·1.5 s cycle, and a full one.
    struct Case { double at; float yaw; };
    // The yaw follows sin(time / period) times the angle, so with a period of 1.5 the first peak
    // comes when time / 1.5 reaches π/2, at about 2.36 s.
    const double quarter = std::numbers::pi / 2.0 * 1.5;
    const Case cases[] = {{quarter, 30.0f}, {2 * quarter, 0.0f}, {3 * quarter, -30.0f}, {4 * quarter, 0.0f}};
    long framesRun = 0;
    for (const Case& c : cases) {
        // Frame numbers are rounded from the absolute time and only the difference is run, here up
        // to frames 141, 283, 424 and 565. Rounding each quarter by itself would let the error
        // pile up.
        const long due = std::lround(c.at / kDt);
        eng::RunFrames(w, static_cast<int>(due - framesRun), kDt);
        framesRun = due;
        SCOPED_TRACE(c.at);
        // The sway is fastest where it crosses zero, at 30 / 1.5 = 20 degrees a second or a third
        // of a degree per frame, so 0.6 allows for less than two frames of error.
        EXPECT_NEAR(LocalYaw(*o), c.yaw, 0.6f);
        EXPECT_NEAR(hover._Time, c.at, kDt);
    }
    // The scene's tilt is replaced, not kept.
    const glm::vec3 e = o->transform().localEulerAngles();
    // The wrap brings an angle just below a full turn back to near zero: 359.9999 becomes -0.0001
    // and passes.
    EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
}

TEST(HoverAnimation, FollowsScaledTimeAndAZeroPeriodHoldsStill) {
    eng::World w;
    eng::Object* slow = w.CreateObject("Slow");
    auto& slowHover = slow->AddComponent<HoverAnimation>();
    slowHover._Angle = 20.0f;
    slowHover._Period = 0.5f;
    eng::Object* still = w.CreateObject("Still");
    still->transform().SetLocalEulerAngles({0.0f, 12.0f, 0.0f});
    auto& stillHover = still->AddComponent<HoverAnimation>();
    // A zero period would put a division by zero inside the sine; the NaN checks at the end would
    // catch its result.
    stillHover._Period = 0.0f;

    // At half speed, one second of frames adds only 0.5 s to the component's own clock.
    w.time.timeScale = 0.5f;
    StepSeconds(w, 1.0);
    EXPECT_NEAR(slowHover._Time, 0.5f, 1e-3f);
    // With a clock of 0.5 and a period of 0.5 the sine's argument is 1, so the yaw is sin(1) * 20,
    // about 16.8 degrees.
    EXPECT_NEAR(LocalYaw(*slow), std::sin(0.5f / 0.5f) * 20.0f, 0.05f);

    // Frames keep running at a time scale of zero, but the clock gets nothing, so the yaw must be
    // the same as before to float precision.
    w.time.timeScale = 0.0f;
    const float frozen = LocalYaw(*slow);
    StepSeconds(w, 1.0);
    EXPECT_FLOAT_EQ(LocalYaw(*slow), frozen);

    // Time runs on the still one too, but its placement is never touched.
    const glm::vec3 e = still->transform().localEulerAngles();
    EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z));
    EXPECT_NEAR(LocalYaw(*still), 12.0f, 1e-3f);
    EXPECT_GT(stillHover._Time, 0.0f);
}

TEST(RayRotateAnimation, TurnsAboutZAtTurnsPerSecondKeepingXAndY) {
    struct Case { float rotSpeed; float seconds; float expectedZ; };
    // The expected angle is turns per second times seconds times 360: 0.25 for half a second gives
    // 45. A negative speed turns the other way, and -90 is written as 270 to match the wrap used
    // in the check.
    const Case cases[] = {{0.5f, 1.0f, 180.0f}, {0.0f, 1.0f, 0.0f}, {0.25f, 0.5f, 45.0f}, {-0.25f, 1.0f, 270.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotSpeed);
        eng::World w;
        eng::Object* ray = w.CreateObject("Rays");
        auto& rr = ray->AddComponent<RayRotateAnimation>();
        rr.rotSpeed = c.rotSpeed;
        StepSeconds(w, c.seconds);
        const glm::vec3 e = ray->transform().localEulerAngles();
        // fmod keeps the sign of its argument, so 360 is added first to bring an angle such as -90
        // to 270.
        EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), c.expectedZ, 0.1f);
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    }
}

// Spins and sways rest while the camera cannot see them, unless they carry a
// collider (the physics sees it turn) or are interface elements (drawn
// wherever the camera is); when a view takes them in they show at once the
// angle they would have had.
TEST(AmbientMotion, RestsOutOfTheCamerasReachOnlyWhereNothingButTheLookTurns) {
    // What the prop has besides its motion. The collider sits on a child, so the decision to rest
    // has to look below the moving object as well as at it.
    enum class Carries { Nothing, ChildCollider, RectTransform };
    struct Case {
        const char* name;
        Carries carries;
        bool rests;
    } cases[] = {{"look only", Carries::Nothing, true},
                 {"collider below", Carries::ChildCollider, false},
                 {"interface element", Carries::RectTransform, false}};
    for (const Case& c : cases) {
        for (bool sway : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sway ? ", sway" : ", spin"));
            eng::World w;
            eng::Object* o = w.CreateObject("Prop");
            eng::Object* twin = w.CreateObject("Twin"); // the same motion, never resting
            // Far outside the first reach set below, which looks along +Z from the origin with a
            // range of 100. The twin stays where it was created and keeps moving.
            o->transform().SetLocalPosition({0, 0, 500});
            if (c.carries == Carries::ChildCollider) {
                eng::Object* child = w.CreateObject("Trigger");
                child->transform().SetParent(&o->transform(), false);
                child->AddComponent<eng::SphereCollider>();
            }
            if (c.carries == Carries::RectTransform) o->AddComponent<eng::RectTransform>();
            if (sway) {
                o->AddComponent<HoverAnimation>();
                twin->AddComponent<HoverAnimation>();
            } else {
                o->AddComponent<RotateCollectables>().rotateDirection = {0, 360, 0};
                twin->AddComponent<RotateCollectables>().rotateDirection = {0, 360, 0};
            }
            // One frame runs before any reach is set, so both motions have started from the same
            // moment.
            eng::RunFrame(w, kDt);
            w.tweens.SetCosmeticReach({0, 0, 0}, {0, 0, 1}, 100.0f, 10.0f);
            const glm::quat before = o->transform().localRotation();
            // By now the spin has made about a quarter turn and the sway about 10 degrees, so an
            // unchanged rotation can only mean that the prop rested.
            StepSeconds(w, 0.5);
            EXPECT_EQ(o->transform().localRotation() == before, c.rests);
            // The viewpoint moves to 50 units short of the prop. No frame runs between this call
            // and the comparison, so the call itself must bring the rested rotation up to date,
            // and it must equal the twin's exactly, not just nearly.
            w.tweens.SetCosmeticReach({0, 0, 450}, {0, 0, 1}, 100.0f, 10.0f);
            EXPECT_EQ(o->transform().localRotation(), twin->transform().localRotation());
        }
    }
}

// Follows one loop of the default turn, which covers 30 degrees in 2 seconds and then starts over.
TEST(RotateCollectables, TurnsAtAConstantRateThenRestartsFromItsStart) {
    eng::World w;
    eng::Object* coin = w.CreateObject("Coin");
    // Tilted, so "about its own axes" differs from the world's.
    const glm::quat start = glm::quat(glm::radians(glm::vec3{0.0f, 0.0f, 40.0f}));
    coin->transform().SetLocalRotation(start);
    auto& spin = coin->AddComponent<RotateCollectables>();
    eng::RunFrame(w, kDt); // first frame starts the spin

    EXPECT_TRUE(spin.d.IsActive());
    // 15 degrees after 1 s, 22.5 after 1.5 s: linear, about the local Y axis.
    StepSeconds(w, 1.0);
    EXPECT_NEAR(AngleBetween(coin->transform().localRotation(), start), 15.0f, 0.6f);
    // Multiplying the turn on the right applies it in the coin's own tilted frame. The other order
    // would turn it about the parent's Y axis, and the 40 degree tilt makes the two results
    // differ.
    const glm::quat expected15 = start * glm::angleAxis(glm::radians(15.0f), glm::vec3{0, 1, 0});
    EXPECT_LT(AngleBetween(coin->transform().localRotation(), expected15), 0.6f);
    StepSeconds(w, 0.5);
    EXPECT_NEAR(AngleBetween(coin->transform().localRotation(), start), 22.5f, 0.6f);
    // Just after the 2 s mark it jumps back near the start.
    StepSeconds(w, 0.55);
    // The steps add up to 2.05 s, so the second loop is 0.05 s old and has turned about 0.75
    // degrees. A spin that ran on without restarting would be past 30.
    EXPECT_LT(AngleBetween(coin->transform().localRotation(), start), 1.5f);
    EXPECT_TRUE(spin.d.IsActive());
}

TEST(RotateCollectables, AWholeTurnSpinsWithoutAJump) {
    eng::World w;
    eng::Object* coin = w.CreateObject("Coin");
    auto& spin = coin->AddComponent<RotateCollectables>();
    spin.rotateDirection = {0.0f, 360.0f, 0.0f};
    eng::RunFrame(w, kDt);
    // Consecutive frames never differ by more than one frame's share of the turn.
    glm::quat prev = coin->transform().localRotation();
    // A full turn in 2 s is 180 degrees a second, or 3 degrees per frame.
    const float perFrame = 360.0f / 2.0f * kDt;
    float worst = 0.0f;
    // 300 frames are 5 s, which takes in the restarts at 2 s and 4 s. After a turn of 360 the end
    // and the start are the same rotation, so neither restart may show.
    for (int i = 0; i < 300; ++i) {
        eng::RunFrame(w, kDt);
        const glm::quat now = coin->transform().localRotation();
        worst = std::max(worst, AngleBetween(prev, now));
        prev = now;
    }
    // The upper bound of 4.5 degrees catches a jump at a restart; the lower bound of 1.5 catches a
    // coin that never turned, which would pass the first check.
    EXPECT_LT(worst, perFrame * 1.5f);
    EXPECT_GT(worst, perFrame * 0.5f);
}

// One effect template, written where the template library reads it.
class EffectTemplate {
public:
    // The folder carries the running test's name and is emptied first, so tests do not share
    // templates and files left by an earlier run are not read. It must therefore be constructed
    // inside a running test, since the name comes from the current test info.
    explicit EffectTemplate(glm::vec3 position) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = (std::filesystem::path(::testing::TempDir()) / (std::string("pipdash_fx_") + info->name())).string();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const nlohmann::json tpl{{"name", "Spark"},
                                 {"transform", {{"position", {position.x, position.y, position.z}}}}};
        std::ofstream(std::filesystem::path(folder_) / "Spark.json") << tpl.dump();
        library_ = std::make_unique<eng::TemplateLibrary>(folder_, assets_);
    }
    eng::TemplateRef Ref() { return library_->Get("Spark"); }
    // Adds another template to the same folder after the library exists. The temporary stream
    // closes at the end of its statement, so the file is complete before Get asks for it.
    eng::TemplateRef Write(const std::string& name, const nlohmann::json& j) {
        std::ofstream(std::filesystem::path(folder_) / (name + ".json")) << j.dump();
        return library_->Get(name);
    }

private:
    std::string folder_;
    // Declared before the library that is built from it, so it is constructed first and destroyed
    // last.
    eng::AssetLibrary assets_;
    std::unique_ptr<eng::TemplateLibrary> library_;
};

// Objects already marked for destruction are still in the world's list, so they are skipped here.
int CountNamed(const eng::World& w, std::string_view name) {
    int n = 0;
    for (const eng::Object* o : w.objects())
        if (o->name() == name && !o->pendingDestroy()) ++n;
    return n;
}

TEST(FireIceVFX, MakesOneEffectThatLoopsAlongThePathEveryHalfSecond) {
    EffectTemplate fx({1.0f, 0.0f, 0.0f});
    eng::World w;
    eng::Object* holder = w.CreateObject("FlameRow");
    holder->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& path = holder->AddComponent<MotionPath>();
    path.pathType = eng::PathType::Linear;
    // The points are relative to the holder, which stands at height 1; the effect's start comes
    // from the template and is not one of them.
    path.wayPoints = {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 4.0f}}; // world (0,1,2), (0,1,4)
    auto& vfx = holder->AddComponent<FireIceVFX>();
    vfx.fireVfxTemplate = fx.Ref();

    eng::RunFrame(w, kDt);
    ASSERT_EQ(CountNamed(w, "Spark"), 1);
    eng::Object* spark = vfx.instance().Get();
    ASSERT_NE(spark, nullptr);
    // The effect hangs under no parent, so the position in its template is a world position.
    EXPECT_EQ(spark->parent(), nullptr);

    // Each pass begins where the template places the effect and ends at the
    // last waypoint; the first pass begins with the first frame's tweens.
    const glm::vec3 start{1.0f, 0.0f, 0.0f}, end{0.0f, 1.0f, 4.0f};
    float nearestEnd = 1e9f, nearestStartAfterEnd = 1e9f;
    bool reachedEnd = false;
    // One pass takes 30 frames, so 45 frames cover the first pass, the restart and half of the
    // second.
    for (int frame = 0; frame < 45; ++frame) { // three quarters of a second
        eng::RunFrame(w, kDt);
        const glm::vec3 p = spark->transform().position();
        nearestEnd = std::min(nearestEnd, glm::length(p - end));
        if (nearestEnd < 0.05f) reachedEnd = true;
        // Counted only once the end has been reached; otherwise the first departure from the start
        // would pass for a return to it.
        if (reachedEnd) nearestStartAfterEnd = std::min(nearestStartAfterEnd, glm::length(p - start));
        // Both straight legs keep x + y at 1: the effect stays on the path,
        // rising in Y on the first leg (no axis is held fixed).
        EXPECT_NEAR(p.x + p.y, 1.0f, 1e-3f) << "frame " << frame;
    }
    EXPECT_TRUE(reachedEnd);
    // The path is about 4.45 units long and takes 30 frames, roughly 0.15 a frame on average, so
    // 0.3 is about two frames' travel from the start.
    EXPECT_LT(nearestStartAfterEnd, 0.3f);
    // The second pass moves the same object again instead of making a new one.
    EXPECT_EQ(CountNamed(w, "Spark"), 1);
}

TEST(FireIceVFX, WithoutATemplateOrAPathItMakesOrMovesNothing) {
    EffectTemplate fx({1.0f, 0.0f, 0.0f});
    eng::World w;
    w.CreateObject("NoTemplate")->AddComponent<FireIceVFX>();
    eng::Object* bare = w.CreateObject("NoPath");
    bare->AddComponent<FireIceVFX>().fireVfxTemplate = fx.Ref();
    eng::RunFrames(w, 10, kDt);
    // The one effect belongs to the holder without a path; the holder without a template made
    // none.
    ASSERT_EQ(CountNamed(w, "Spark"), 1);
    // With no path to follow, no tween may be started, so the effect stays where its template put
    // it.
    EXPECT_EQ(w.tweens.Count(), 0u);
}

TEST(AmbientData, TheSceneSetsEverySettingByName) {
    EffectTemplate fx({1.0f, 0.0f, 0.0f});
    using nlohmann::json;
    // Each component is described by its type name and its field names, as a scene file would do
    // it. The effect is named by the template "Spark", which the constructor of fx has already
    // written.
    const json prop{{"name", "Prop"},
                    {"components",
                     json::array({{{"type", "HoverAnimation"}, {"_Angle", 12.5}, {"_Period", 0.75}},
                                  {{"type", "RayRotateAnimation"}, {"rot", {1, 2, 3}}, {"rotSpeed", 0.5}},
                                  {{"type", "RotateCollectables"}, {"rotateDirection", {0, 360, 0}}},
                                  {{"type", "MotionPath"}, {"wayPoints", {{0, 0, 1}, {0, 0, 2}}}, {"pathType", "Linear"}},
                                  {{"type", "FireIceVFX"}, {"fireVfxTemplate", "Spark"}}})}};
    eng::TemplateRef ref = fx.Write("Prop", prop);
    eng::World w;
    eng::Object* o = eng::Instantiate(w, ref);
    ASSERT_NE(o, nullptr);
    // These values differ from the defaults of 30 and 1.5 that the first sway test relies on, so a
    // setting that was not read would show.
    EXPECT_FLOAT_EQ(o->GetComponent<HoverAnimation>()->_Angle, 12.5f);
    EXPECT_FLOAT_EQ(o->GetComponent<HoverAnimation>()->_Period, 0.75f);
    EXPECT_EQ(o->GetComponent<RayRotateAnimation>()->rot, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(o->GetComponent<RayRotateAnimation>()->rotSpeed, 0.5f);
    EXPECT_EQ(o->GetComponent<RotateCollectables>()->rotateDirection, glm::vec3(0, 360, 0));
    const MotionPath* path = o->GetComponent<MotionPath>();
    ASSERT_EQ(path->wayPoints.size(), 2u);
    EXPECT_EQ(path->wayPoints[1], glm::vec3(0, 0, 2));
    // The text "Linear" has to be turned into the enum value on the way in.
    EXPECT_EQ(path->pathType, eng::PathType::Linear);
    EXPECT_EQ(o->GetComponent<FireIceVFX>()->fireVfxTemplate.name, "Spark");
}

} // namespace
} // namespace pip
