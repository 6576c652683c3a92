// The animation controller on a small jointed body, stepped through the frame loop.
#include "engine/anim/animator.h"
#include "engine/anim/procedural_clips.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace eng {
namespace {

// Steps an Animator on a small jointed body through the frame loop and reads the result from its
// current state, its parameters and the joints' transforms. The fixture builds the body and loads
// the controller; each test then sets parameters, runs whole frames and looks again, because a
// parameter changes the state only when a frame is stepped. The waits are counted in frames of
// 1/60 s and chosen around the controller's exit times and fades, so changing either means
// recounting them. The last test calls the clip functions directly, without a world.
constexpr float kDt = 1.0f / 60.0f;

// The runner's controller as a scene would give it: "Run" is read both as a
// bool (stop and go around the puzzle) and as a trigger (the start of play).
const char* kRunnerController = R"({
  "entry": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Run", "clip": "Run",
     "transitions": [{"to": "Idle", "when": ["!Run"], "exitTime": 0.1},
                     {"to": "Think", "when": ["Think"]}]},
    {"name": "Think", "clip": "Think", "transitions": [{"to": "Run", "when": ["!Think", "Run"]}]},
    {"name": "Kick", "clip": "Kick", "transitions": [{"to": "Idle", "exitTime": 0.6}]},
    {"name": "Fall", "clip": "Fall"}
  ],
  "anyState": [
    {"to": "Run", "trigger": "Run"},
    {"to": "Run", "when": ["Run", "!Think"]},
    {"to": "Kick", "trigger": "Kick", "canTransitionToSelf": true},
    {"to": "Fall", "when": ["Falling"]}
  ]
})";

// The raw pointers lead into objects made by world_, so they are good only as long as this fixture
// is.
class AnimatorTest : public ::testing::Test {
protected:
    // Builds Hips, Spine, Head and the left and right limbs before adding the Animator, with the
    // hips at their rest height of 1. Joint() finds the joints by these names, so renaming one
    // breaks the paths in the tests.
    void SetUp() override {
        body_ = world_.CreateObject("Character");
        Object* hips = world_.CreateObject("Hips", body_);
        hips->transform().SetLocalPosition({0, 1, 0});
        Object* spine = world_.CreateObject("Spine", hips);
        world_.CreateObject("Head", spine);
        for (const char* side : {"L", "R"}) {
            Object* arm = world_.CreateObject(std::string("Arm") + side, spine);
            world_.CreateObject(std::string("Forearm") + side, arm);
            Object* leg = world_.CreateObject(std::string("Leg") + side, hips);
            world_.CreateObject(std::string("Shin") + side, leg);
        }
        animator_ = &body_->AddComponent<Animator>();
        animator_->SetController(ParseAnimatorController(nlohmann::json::parse(kRunnerController)));
    }

    // The path starts below the body, as in "Hips/Spine/ArmR". A missing joint throws with its
    // path, so a misspelt one does not end in a null pointer.
    Transform& Joint(const char* path) {
        Object* o = body_->FindChild(path);
        if (!o) throw std::runtime_error(std::string("no joint ") + path);
        return o->transform();
    }
    void Frames(int n) { RunFrames(world_, n, kDt); }

    World world_;
    Object* body_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, BoolAndTriggerOfTheSameNameAreSeparateParameters) {
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Idle");

    animator_->SetTrigger("Run");
    EXPECT_TRUE(animator_->GetTrigger("Run"));
    EXPECT_FALSE(animator_->GetBool("Run")) << "firing the trigger sets no bool";
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Run");
    EXPECT_FALSE(animator_->GetTrigger("Run")) << "the transition used the trigger up";

    // The bool is still false, so the state's own way out goes back to idle
    // once its exit time has passed.
    Frames(10);
    // Ten frames are about 0.17 s, past the exitTime of 0.1 on the way from Run to Idle.
    EXPECT_EQ(animator_->CurrentState(), "Idle");

    animator_->SetBool("Run", true);
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Run");
    EXPECT_TRUE(animator_->GetBool("Run"));
    EXPECT_FALSE(animator_->GetTrigger("Run"));
    // Half a second in Run. A restart on the held bool would have kept StateTime near zero instead
    // of above 0.4.
    Frames(30);
    EXPECT_EQ(animator_->CurrentState(), "Run") << "a held bool does not restart the state";
    EXPECT_GT(animator_->StateTime(), 0.4f);

    // Run's own transition leads to Think. The any-state way back to Run asks for "!Think", so it
    // cannot pull the machine out again while Think is set.
    animator_->SetBool("Think", true);
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Think");
    Frames(5);
    EXPECT_EQ(animator_->CurrentState(), "Think");
    animator_->SetBool("Think", false);
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Run");
}

TEST_F(AnimatorTest, TriggersWaitUntilUsedAndCanBeReset) {
    animator_->SetTrigger("Kick");
    animator_->ResetTrigger("Kick");
    Frames(2);
    EXPECT_EQ(animator_->CurrentState(), "Idle") << "a reset trigger fires nothing";

    animator_->SetTrigger("Kick");
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Kick");
    // With the frame before, about 0.35 s of the kick, short of its exitTime of 0.6. The state is
    // therefore still Kick when the second trigger comes, and only StateTime can show the restart.
    Frames(20);
    animator_->SetTrigger("Kick"); // a second kick restarts the state (canTransitionToSelf)
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Kick");
    EXPECT_LT(animator_->StateTime(), 2 * kDt);
    // About 0.67 s counted from the restart, just past the exitTime of 0.6.
    Frames(40);
    EXPECT_EQ(animator_->CurrentState(), "Idle") << "left at its exit time";

    // Both any-state transitions could fire, and Run stands before Fall in the list. In the next
    // frame the trigger is used up and the bool Run is false, so Falling is the first that holds.
    animator_->SetBool("Falling", true);
    animator_->SetTrigger("Run");
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Run") << "any-state transitions are tried in order, one per frame";
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Fall");
}

TEST_F(AnimatorTest, ClipsMoveTheJointsAndADisabledAnimatorLeavesThemAlone) {
    animator_->SetBool("Run", true);
    Frames(30);
    const glm::quat legL = Joint("Hips/LegL").localRotation();
    EXPECT_GT(std::fabs(QuatToEuler(legL).x - 0.0f), 1.0f) << "the run swings the legs";
    EXPECT_NE(Joint("Hips").localPosition(), glm::vec3(0, 1, 0)) << "the run bobs the hips about their rest place";
    EXPECT_NEAR(Joint("Hips").localPosition().y, 1.0f, 0.1f);

    animator_->SetEnabled(false);
    // The ragdoll's physics would move the joints now; here a hand does.
    Joint("Hips/LegL").SetLocalEulerAngles({0, 0, 45});
    // Taken after the animator is switched off, so any later change of the hips would be its
    // doing.
    const glm::vec3 hips = Joint("Hips").localPosition();
    animator_->SetBool("Falling", true); // parameters still land while disabled
    Frames(20);
    // The expected angles go through the same trip to a quaternion and back, which lets the two be
    // compared exactly.
    EXPECT_EQ(Joint("Hips/LegL").localEulerAngles(), QuatToEuler(EulerToQuat({0, 0, 45})));
    EXPECT_EQ(Joint("Hips").localPosition(), hips);
    EXPECT_EQ(animator_->CurrentState(), "Run") << "a disabled machine does not step";

    animator_->SetEnabled(true);
    // The bool Run is still true, but the machine is already in Run and that transition does not
    // lead to itself, so the list is read on to Fall.
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Fall");
}

TEST_F(AnimatorTest, CrossFadeStartsFromThePoseShown) {
    animator_->SetBool("Run", true);
    Frames(1);
    ASSERT_EQ(animator_->CurrentState(), "Run");
    Frames(20);
    const glm::quat before = Joint("Hips/Spine/ArmR").localRotation();
    animator_->SetBool("Think", true);
    // One frame is 1/60 s, about a twelfth of the 0.2 s fade.
    Frames(1);
    ASSERT_EQ(animator_->CurrentState(), "Think");
    const glm::quat after = Joint("Hips/Spine/ArmR").localRotation();
    // Think raises the right arm by about 150 degrees; one frame into a 0.2 s
    // fade it has moved only a little from the running arm.
    EXPECT_GT(glm::dot(before, after), 0.98f);
    Frames(30);
    // The dot product of two unit quaternions is the cosine of half the angle between them: above
    // 0.98 means less than about 23 degrees apart, below 0.9 more than about 52. The absolute
    // value is needed because q and -q are the same rotation.
    EXPECT_LT(std::fabs(glm::dot(before, Joint("Hips/Spine/ArmR").localRotation())), 0.9f);
}

// A clip is a plain function from time to pose, so asking twice for the same time must give equal
// rotations, not merely close ones.
TEST(ProceduralClips, EveryNamedClipMovesTheBodyAndRepeatsExactly) {
    for (const char* name : {"Idle", "Run", "Think", "Victory", "Cheer", "Kick", "Dance", "Fall", "Win", "Ice", "Fire"}) {
        SCOPED_TRACE(name);
        ClipFunction clip = FindClip(name);
        ASSERT_NE(clip, nullptr);
        float motion = 0.0f;
        Pose first = clip(0.0f);
        for (float t = 0.05f; t < 3.0f; t += 0.05f) {
            const Pose p = clip(t);
            for (int j = 0; j < kJointCount; ++j) {
                // Keeps the largest change of any joint against the pose at time 0, so one moving
                // joint is enough to pass.
                motion = std::max(motion, glm::length(p.rotation[size_t(j)] - first.rotation[size_t(j)]));
                for (int k = 0; k < 3; ++k) ASSERT_LE(std::fabs(p.rotation[size_t(j)][k]), 180.0f);
            }
        }
        EXPECT_GT(motion, 1.0f) << "a clip that never moves is a missing clip";
        const Pose a = clip(1.234f), b = clip(1.234f);
        EXPECT_EQ(a.rotation, b.rotation);
    }
    EXPECT_EQ(FindClip("Moonwalk"), nullptr);
}

} // namespace
} // namespace eng
