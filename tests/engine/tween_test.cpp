#include <array>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"
#include "engine/tween/tween_ops.h"

using namespace eng;

TEST(Ease, EndpointsTable) {
    const Ease all[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,
                        Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,   Ease::InOutCubic,
                        Ease::InBack,    Ease::OutBack,    Ease::InOutBack,   Ease::InBounce,   Ease::OutBounce,
                        Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InExpo};
    for (Ease e : all) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f) << "back overshoots below the start";
}

TEST(Tween, MovesWithDefaultOutQuadAndCompletes) {
    World w;
    Object* o = w.CreateObject("o");
    int done = 0;
    TweenLocalMoveX(*o, 10.0f, 1.0f).OnComplete([&] { ++done; });
    RunFrames(w, 30, 1 / 60.f);
    EXPECT_NEAR(o->transform().localPosition().x, 7.5f, 0.05f);
    RunFrames(w, 31, 1 / 60.f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 10.0f);
    EXPECT_EQ(done, 1);
}

TEST(Tween, DestroyedTargetEndsQuietly) {
    World w;
    Object* o = w.CreateObject("o");
    bool called = false;
    TweenHandle h = TweenScale(*o, 3.0f, 1.0f).OnComplete([&] { called = true; });
    RunFrames(w, 10, 1 / 60.f);
    w.Destroy(o);
    RunFrames(w, 100, 1 / 60.f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(w.tweens.Count(), 0u);
}

TEST(Tween, RestartLoopsBeginFromTheStartValue) {
    World w;
    Object* o = w.CreateObject("o");
    o->transform().SetLocalPosition({2, 0, 0});
    TweenLocalMoveX(*o, 4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    RunFrames(w, 33, 1 / 60.f); // 0.55 s: into the second loop
    EXPECT_NEAR(o->transform().localPosition().x, 2.0f + 2.0f * 0.1f, 0.02f);
    RunFrames(w, 60, 1 / 60.f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 4.0f);
    EXPECT_EQ(w.tweens.Count(), 0u);
}

TEST(Tween, ZeroOrNegativeDurationCompletesAtOnce) {
    World w;
    Object* o = w.CreateObject("o");
    int done = 0;
    TweenLocalRotate(*o, {0, 90, 0}, -2.0f).OnComplete([&] { ++done; });
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST(Tween, RotateModesAndUnscaledTime) {
    World w;
    Object* fast = w.CreateObject("fast");
    Object* full = w.CreateObject("full");
    Object* add = w.CreateObject("add");
    add->transform().SetLocalEulerAngles({0, 90, 0});
    TweenLocalRotate(*fast, {0, 270, 0}, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
    TweenLocalRotate(*full, {0, 270, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    TweenLocalRotate(*add, {0, 0, 90}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetUnscaled();
    w.time.timeScale = 0.0f;
    RunFrames(w, 30, 1 / 60.f);
    EXPECT_NEAR(fast->transform().localEulerAngles().y, 0.0f, 1e-3f) << "scaled tweens wait at time scale 0";
    w.time.timeScale = 1.0f;
    RunFrames(w, 30, 1 / 60.f); // halfway for the scaled ones, done for the unscaled one
    EXPECT_NEAR(fast->transform().localEulerAngles().y, 315.0f, 0.5f) << "shortest way: backwards through 0";
    EXPECT_NEAR(full->transform().localEulerAngles().y, 135.0f, 0.5f) << "full difference: forwards";
    const glm::vec3 r = add->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(r.y, 1.0f, 1e-3f) << "roll about the object's own forward axis";
}

TEST(Tween, PunchReturnsToTheBaseValue) {
    World w;
    Object* o = w.CreateObject("o");
    TweenPunchScale(*o, glm::vec3(0.5f), 0.5f, 6, 0.5f);
    float maxScale = 0.0f;
    for (int i = 0; i < 40; ++i) {
        RunFrame(w, 1 / 60.f);
        maxScale = std::max(maxScale, o->transform().localScale().x);
    }
    EXPECT_GT(maxScale, 1.2f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f);
}

// A cosmetic spin out of reach leaves its target alone; taken back in reach it
// shows at once exactly the angle of a spin that never rested. Other tweens,
// and every tween while no reach is set, run as always.
TEST(Tween, CosmeticMotionRestsOutOfReachAndComesBackInStep) {
    World w;
    Object* resting = w.CreateObject("resting");
    Object* always = w.CreateObject("always");
    Object* near = w.CreateObject("near");
    for (Object* o : {resting, always, near}) o->transform().SetLocalPosition({0, 0, 100});
    auto spin = [](Object& o) {
        return TweenLocalRotate(o, {0, 360, 0}, 2.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    };
    spin(*resting).SetCosmetic();
    spin(*always);
    spin(*near).SetCosmetic();
    RunFrames(w, 10, 1 / 60.f);
    EXPECT_EQ(resting->transform().localRotation(), always->transform().localRotation()) << "no reach: applied";

    const glm::vec3 ahead{0, 0, 1};
    w.tweens.SetCosmeticReach({0, 0, 0}, ahead, 50.0f, 5.0f);
    near->transform().SetLocalPosition({0, 0, 20});
    const glm::quat heldAt = resting->transform().localRotation();
    const uint64_t stamp = resting->transform().changeStamp();
    RunFrames(w, 50, 1 / 60.f);
    EXPECT_EQ(resting->transform().localRotation(), heldAt);
    EXPECT_EQ(resting->transform().changeStamp(), stamp) << "a resting target is not even touched";
    EXPECT_NE(always->transform().localRotation(), heldAt) << "not cosmetic: runs out of reach too";
    EXPECT_EQ(near->transform().localRotation(), always->transform().localRotation()) << "in reach: runs";

    // Where reach is judged, by distance and by the side of the viewer.
    struct Case {
        glm::vec3 at;
        bool runs;
    } cases[] = {{{0, 0, 49}, true}, {{0, 0, 51}, false}, {{30, 0, -4}, true}, {{0, 0, -6}, false}};
    for (const Case& c : cases) {
        resting->transform().SetLocalPosition({0, 0, 100});
        RunFrames(w, 7, 1 / 60.f);
        resting->transform().SetLocalPosition(c.at);
        RunFrames(w, 1, 1 / 60.f);
        EXPECT_EQ(resting->transform().localRotation() == always->transform().localRotation(), c.runs)
            << c.at.x << " " << c.at.z;
    }

    // The viewer turns round after the tweens ran: what it now faces is
    // brought up to date before anything is drawn.
    resting->transform().SetLocalPosition({0, 0, -20});
    RunFrames(w, 5, 1 / 60.f);
    ASSERT_NE(resting->transform().localRotation(), always->transform().localRotation());
    w.tweens.SetCosmeticReach({0, 0, 0}, -ahead, 50.0f, 5.0f);
    EXPECT_EQ(resting->transform().localRotation(), always->transform().localRotation());

    resting->transform().SetLocalPosition({0, 0, 100});
    RunFrames(w, 5, 1 / 60.f);
    w.tweens.ClearCosmeticReach();
    EXPECT_EQ(resting->transform().localRotation(), always->transform().localRotation()) << "no reach: all shown";

    // A resting spin whose object is gone is never applied again.
    w.tweens.SetCosmeticReach({0, 0, 0}, ahead, 50.0f, 5.0f);
    RunFrames(w, 2, 1 / 60.f);
    w.Destroy(resting);
    RunFrames(w, 1, 1 / 60.f);
    w.tweens.SetCosmeticReach({0, 0, 100}, ahead, 50.0f, 5.0f);
    w.tweens.ClearCosmeticReach();
    RunFrames(w, 1, 1 / 60.f);
    EXPECT_EQ(w.tweens.Count(), 2u);
}

// Where nothing is drawn, endless cosmetic spins leave the per-frame walk; when
// anything looks at them again (a reach, a handle) their clocks have run
// exactly as a spin that never rested, through time-scale changes, pauses and
// more distinct frame times than the missed-time log holds.
TEST(Tween, CosmeticMotionParkedWhileUnseenComesBackToTheBit) {
    World w;
    w.tweens.SetCosmeticUnseen();
    Object* parked = w.CreateObject("parked");
    Object* twin = w.CreateObject("twin");
    Object* stepped = w.CreateObject("stepped");
    Object* twinStepped = w.CreateObject("twinStepped");
    auto spin = [](Object& o, LoopType loop) {
        return TweenLocalRotate(o, {0, 360, 0}, 0.7f, RotateMode::LocalAxisAdd)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, loop);
    };
    TweenHandle a = spin(*parked, LoopType::Incremental).SetCosmetic();
    spin(*twin, LoopType::Incremental);
    TweenHandle b = spin(*stepped, LoopType::Yoyo).SetCosmetic();
    spin(*twinStepped, LoopType::Yoyo);
    RunFrames(w, 5, 1 / 60.f);
    const glm::quat heldAt = parked->transform().localRotation();
    // Slow motion eases the time scale a little every frame: 300 frame times.
    for (int i = 0; i < 300; ++i) {
        w.time.timeScale = 0.2f + 0.8f * static_cast<float>(i) / 300.0f;
        RunFrame(w, 1 / 60.f);
    }
    w.time.timeScale = 1.0f;
    EXPECT_EQ(parked->transform().localRotation(), heldAt) << "parked: not touched";
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(w.tweens.Count(), 4u);

    // A pause through the handle brings the parked clock up to date first,
    // then holds it while its twin is paused too.
    b.Pause();
    RunFrames(w, 20, 1 / 60.f);
    b.Play();
    RunFrames(w, 40, 1 / 45.f);
    w.tweens.ClearCosmeticReach();
    EXPECT_NE(parked->transform().localRotation(), heldAt);
    EXPECT_EQ(parked->transform().localRotation(), twin->transform().localRotation());
    EXPECT_NE(stepped->transform().localRotation(), twinStepped->transform().localRotation())
        << "the twin was never paused";

    // Parked again, then the target goes: the spin ends quietly.
    w.tweens.SetCosmeticUnseen();
    RunFrames(w, 3, 1 / 60.f);
    w.Destroy(parked);
    RunFrame(w, 1 / 60.f);
    EXPECT_FALSE(a.IsActive());
    RunFrames(w, 10, 1 / 60.f);
    EXPECT_EQ(w.tweens.Count(), 3u);
    w.tweens.KillTarget(*stepped);
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(w.tweens.Count(), 2u);
}

// A look while nothing is drawn (the headless player's eye) shows the
// resting cues within its sight where a drawn frame would, parked or not,
// and leaves them resting: the frames after it do not touch them, and their
// clocks come out as a spin's that never rested. Ornament stays put.
TEST(Tween, ALookWhileNothingIsDrawnShowsCuesInSightAndLetsThemRest) {
    World w;
    w.tweens.SetCosmeticUnseen();
    auto spin = [](Object& o, int loops) {
        return TweenLocalRotate(o, {0, 360, 0}, 0.9f, RotateMode::LocalAxisAdd).SetEase(Ease::InOutSine).SetLoops(loops);
    };
    // The holder of one cue stands far off at first and is carried into sight later.
    Object* holder = w.CreateObject("holder");
    holder->transform().SetLocalPosition({0, 0, 200});
    struct Case {
        const char* name;
        glm::vec3 at;
        int loops;      // -1 parks off the walk; a finite spin rests on it
        bool cue;
        bool shown;
        bool held = false;
    } cases[] = {{"parked, ahead", {0, 0, 20}, -1, true, true},
                 {"on the walk, ahead", {3, 0, 20}, 40, true, true},
                 {"aside, within the margin", {13, 0, 20}, -1, true, true},
                 {"aside, beyond the margin", {16, 0, 20}, -1, true, false},
                 {"beyond reach", {0, 0, 80}, -1, true, false},
                 {"behind the eye", {0, 0, -8}, -1, true, false},
                 {"ornament, ahead", {-3, 0, 20}, -1, false, false},
                 {"held far off", {1, 0, 0}, -1, true, false, true}};
    std::vector<Object*> seen, twins;
    for (const Case& c : cases) {
        Object* o = w.CreateObject(c.name, c.held ? holder : nullptr);
        Object* twin = w.CreateObject(std::string(c.name) + " twin");
        o->transform().SetLocalPosition(c.at);
        spin(*o, c.loops).SetCosmetic().SetCue(c.cue);
        spin(*twin, c.loops);
        seen.push_back(o);
        twins.push_back(twin);
    }
    const glm::quat start = seen[0]->transform().localRotation();
    for (int i = 0; i < 37; ++i) RunFrame(w, i % 3 ? 1 / 60.f : 1 / 50.f);
    for (Object* o : seen) ASSERT_EQ(o->transform().localRotation(), start) << o->name() << ": rests unlooked";

    // A box of sight along +Z from the eye: 10 each side, 50 deep; props reach 4 past it.
    const glm::vec3 eye{0, 0, 0};
    const std::array<glm::vec4, 6> planes{glm::vec4(1, 0, 0, 10), glm::vec4(-1, 0, 0, 10), glm::vec4(0, 1, 0, 10),
                                          glm::vec4(0, -1, 0, 10), glm::vec4(0, 0, 1, 0),   glm::vec4(0, 0, -1, 50)};
    auto look = [&] { w.tweens.ShowCuesInSight(planes, 4.0f, eye, 60.0f); };
    look();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool same = seen[i]->transform().localRotation() == twins[i]->transform().localRotation();
        EXPECT_EQ(same, cases[i].shown) << cases[i].name;
        if (!cases[i].shown) {
            EXPECT_EQ(seen[i]->transform().localRotation(), start) << cases[i].name;
        }
    }

    // Between looks nothing is touched; the next look finds each clock where
    // it would be, the held cue too once its holder brings it into sight,
    // and so does the end of resting.
    const glm::quat lookedAt = seen[0]->transform().localRotation();
    const uint64_t stamp = seen[0]->transform().changeStamp();
    RunFrames(w, 11, 1 / 60.f);
    EXPECT_EQ(seen[0]->transform().localRotation(), lookedAt);
    EXPECT_EQ(seen[0]->transform().changeStamp(), stamp);
    holder->transform().SetLocalPosition({0, 0, 30});
    look();
    for (size_t i : {size_t{0}, size_t{1}, std::size(cases) - 1})
        EXPECT_EQ(seen[i]->transform().localRotation(), twins[i]->transform().localRotation()) << cases[i].name;
    RunFrames(w, 13, 1 / 45.f);
    w.tweens.ClearCosmeticReach();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i]->transform().localRotation(), twins[i]->transform().localRotation()) << cases[i].name;
}

// A cue that travels (a spark along its lane) is judged by everywhere its way
// can put it, not by where it last stood: one left resting out of sight
// whose way runs into sight is shown where a drawn frame would show it, and
// so is one whose way comes into a drawn frame's reach, its parent's turn
// included; a way wholly out of sight is left alone.
TEST(Tween, ACueThatTravelsIsJudgedByItsWholeWay) {
    World w;
    w.tweens.SetCosmeticUnseen();
    Object* carrier = w.CreateObject("carrier");
    carrier->transform().SetLocalPosition({0, 0, -40});
    carrier->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    struct Case {
        const char* name;
        glm::vec3 from;
        std::vector<glm::vec3> way;
        bool local;
        bool shown;   // by a look
        bool inReach; // of a drawn frame
    } cases[] = {
        {"starts behind, runs ahead", {0, 0, -30}, {{0, 0, 0}, {0, 0, 30}}, false, true, true},
        {"a curve from far aside into sight", {60, 0, 20}, {{30, 1, 20}, {0, 0, 20}}, false, true, true},
        // Local to the carrier, turned a quarter: its local -X is the world's +Z.
        {"local way, turned into sight", {0, 0, 0}, {{-20, 0, 0}, {-60, 0, 0}}, true, true, true},
        {"aside, out of sight but in reach", {40, 0, 10}, {{60, 0, 20}}, false, false, true},
        {"wholly beyond reach", {0, 0, 90}, {{0, 0, 120}}, false, false, false},
    };
    std::vector<Object*> cues, twins;
    for (const Case& c : cases) {
        for (bool twin : {false, true}) {
            Object* o = w.CreateObject(std::string(c.name) + (twin ? " twin" : ""), c.local ? carrier : nullptr);
            o->transform().SetLocalPosition(c.from);
            TweenHandle h = TweenPath(*o, c.way, 1.3f, c.way.size() > 1 ? PathType::CatmullRom : PathType::Linear,
                                      c.local)
                                .SetEase(Ease::Linear)
                                .SetLoops(-1);
            if (!twin) h.SetCosmetic().SetCue();
            (twin ? twins : cues).push_back(o);
        }
    }
    for (int i = 0; i < 40; ++i) RunFrame(w, 1 / 60.f);
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_EQ(cues[i]->transform().localPosition(), cases[i].from) << cases[i].name << ": rests unlooked";

    // A box of sight along +Z from the eye: 10 each side, 50 deep; props reach 4 past it.
    const std::array<glm::vec4, 6> planes{glm::vec4(1, 0, 0, 10), glm::vec4(-1, 0, 0, 10), glm::vec4(0, 1, 0, 10),
                                          glm::vec4(0, -1, 0, 10), glm::vec4(0, 0, 1, 0),   glm::vec4(0, 0, -1, 50)};
    w.tweens.ShowCuesInSight(planes, 4.0f, {0, 0, 0}, 60.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const glm::vec3 at = cues[i]->transform().localPosition();
        if (cases[i].shown) EXPECT_EQ(at, twins[i]->transform().localPosition()) << cases[i].name;
        else EXPECT_EQ(at, cases[i].from) << cases[i].name;
    }

    // A drawn frame's reach, 50 round the eye and 5 behind it: each way that
    // comes into it moves every frame from now on, the far ones rest.
    w.tweens.SetCosmeticReach({0, 0, 0}, {0, 0, 1}, 50.0f, 5.0f);
    for (int i = 0; i < 25; ++i) RunFrame(w, 1 / 60.f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool same = cues[i]->transform().localPosition() == twins[i]->transform().localPosition();
        EXPECT_EQ(same, cases[i].inReach) << cases[i].name;
    }
    w.tweens.ClearCosmeticReach();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cues[i]->transform().localPosition(), twins[i]->transform().localPosition()) << cases[i].name;
}

// Killing a parked tween: quietly, it leaves its target where it last stood
// and is gone by the next tick; to its end, it lands where a tween that never
// parked lands (an incremental spin's end has moved on with every loop).
TEST(Tween, KillingAParkedTweenQuietlyOrToItsEnd) {
    World w;
    w.tweens.SetCosmeticUnseen();
    auto spin = [](Object& o) {
        return TweenLocalRotate(o, {0, 90, 0}, 0.4f, RotateMode::LocalAxisAdd).SetLoops(-1, LoopType::Incremental);
    };
    Object* quiet = w.CreateObject("quiet");
    Object* full = w.CreateObject("full");
    Object* twin = w.CreateObject("twin");
    TweenHandle q = spin(*quiet).SetCosmetic();
    TweenHandle f = spin(*full).SetCosmetic();
    TweenHandle t = spin(*twin);
    RunFrames(w, 100, 1 / 60.f);
    const glm::quat start = quiet->transform().localRotation();
    ASSERT_EQ(full->transform().localRotation(), start) << "parked: not touched";

    q.Kill();
    EXPECT_FALSE(q.IsActive());
    EXPECT_EQ(w.tweens.Count(), 2u);
    RunFrames(w, 3, 1 / 60.f);
    w.tweens.ClearCosmeticReach();
    EXPECT_EQ(quiet->transform().localRotation(), start);

    w.tweens.SetCosmeticUnseen();
    RunFrames(w, 50, 1 / 60.f);
    f.Kill(true);
    t.Kill(true);
    EXPECT_FALSE(f.IsActive());
    EXPECT_EQ(full->transform().localRotation(), twin->transform().localRotation());
    EXPECT_NE(full->transform().localRotation(), start);
    EXPECT_EQ(w.tweens.Count(), 0u);
}
