// Small props of the track: random props and bridge colours.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"
#include "game/level/bridge_color.h"
#include "game/level/random_positioner.h"

namespace pip {
namespace {

// Seeds 1000 to 1399 are fixed, so the counts repeat from run to run. The expected 0.375 is 150 of
// 400 runs, and the tolerance of 0.08 allows 32 either way.
TEST(RandomPositioner, ShowsAboutHalfAndAlwaysHidesOne) {
    constexpr int kChildren = 4;
    constexpr int kRuns = 400;
    int shown[kChildren] = {};
    for (int run = 0; run < kRuns; ++run) {
        eng::World w;
        w.random.Seed(1000 + run);
        eng::Object* props = w.CreateObject("Props");
        std::vector<eng::Object*> kids;
        for (int i = 0; i < kChildren; ++i) {
            kids.push_back(w.CreateObject("prop", props));
            // Odd children start hidden, yet the same share is expected of them as of the even
            // ones, so a starting state that leaked through would skew their counts.
            if (i % 2) kids.back()->SetActive(false); // the scene's own state does not matter
        }
        props->AddComponent<RandomPositioner>();
        eng::RunFrame(w, 1 / 60.f);
        int visible = 0;
        for (int i = 0; i < kChildren; ++i)
            if (kids[i]->activeSelf()) {
                ++visible;
                ++shown[i];
            }
        ASSERT_LT(visible, kChildren) << "run " << run;
    }
    // Each child: shown by its own coin, then hidden if it is the one picked,
    // so 1/2 * 3/4 of the runs.
    for (int i = 0; i < kChildren; ++i) EXPECT_NEAR(shown[i] / double(kRuns), 0.375, 0.08) << i;
}

// With one child the pick can only fall on it, so it ends hidden whichever way its coin lands. The
// object without children has only to get through the frame.
TEST(RandomPositioner, ASingleChildIsAlwaysHiddenAndNoChildIsFine) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        eng::World w;
        w.random.Seed(seed);
        eng::Object* props = w.CreateObject("Props");
        eng::Object* only = w.CreateObject("prop", props);
        props->AddComponent<RandomPositioner>();
        w.CreateObject("Empty")->AddComponent<RandomPositioner>();
        eng::RunFrame(w, 1 / 60.f);
        EXPECT_FALSE(only->activeSelf()) << seed;
    }
}

// No frame is run: blue must hold as soon as the component is added, and each switch has to clear
// the other flag as well as set its own.
TEST(BridgeColor, StartsBlueAndSwitches) {
    eng::World w;
    auto& bridge = w.CreateObject("bridge1")->AddComponent<BridgeColor>();
    EXPECT_TRUE(bridge.isBlue);
    EXPECT_FALSE(bridge.isRed);
    bridge.SetRed();
    EXPECT_TRUE(bridge.isRed);
    EXPECT_FALSE(bridge.isBlue);
    bridge.SetBlue();
    EXPECT_TRUE(bridge.isBlue);
    EXPECT_FALSE(bridge.isRed);
}

} // namespace
} // namespace pip
