// Contacts delivered by the physics world itself: the fire path's continue
// rule acts once per physics step, not once per frame.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "tests/game_character/character_scene.h"

namespace pip {
namespace {

using test::CharacterScene;

// Counts the continues the physics world hands the Player for one tag.
class StayCounter : public eng::Behaviour {
public:
    std::string tag;
    int stays = 0;
    void OnTriggerStay(eng::Collider& other) override {
        if (other.object().CompareTag(tag)) ++stays;
    }
};

TEST(CharacterPhysicsContacts, AFirePathLowersTheBrainScaleOncePerPhysicsStep) {
    CharacterScene s(test::CharacterSetup().Physics());
    // Steps far apart, so each step's brain-scale tween (1 s) settles before
    // the next and the frames between steps deliver nothing.
    s.world.time.fixedDeltaTime = 1.2f;
    auto& counter = s.player().AddComponent<StayCounter>();
    counter.tag = "FirePath";
    eng::Object& strip = s.Prop("FireStrip", "FirePath");
    strip.GetComponent<eng::BoxCollider>()->size = {6.0f, 2.0f, 6.0f}; // read when it joins, at the next step
    const float before = s.BrainScale();

    s.Advance(5.9f); // steps at 1.2, 2.4, 3.6 and 4.8 s: a begin, then three continues
    EXPECT_TRUE(s.animator().GetBool("Fire"));
    ASSERT_EQ(counter.stays, 3);
    EXPECT_NEAR(before - s.BrainScale(), counter.stays * 0.1f / 1.5f, 1e-4f);
    EXPECT_EQ(s.TakeSounds(), std::vector<std::string>{"walkOnFire"});

    // The path switched off ends the contact at the next step: the bool
    // drops and the walking sound stops.
    const size_t mark = s.audio.events.size();
    strip.GetComponent<eng::Collider>()->SetEnabled(false);
    s.Advance(1.3f);
    EXPECT_EQ(counter.stays, 3);
    EXPECT_FALSE(s.animator().GetBool("Fire"));
    EXPECT_EQ(s.StopsSince(mark), 1);
}

TEST(CharacterPhysicsContacts, MoneyTouchedOnTheTrackIsCountedOnce) {
    CharacterScene s(test::CharacterSetup().Physics());
    eng::Object& coin = s.Prop("Coin", "money");
    coin.transform().SetPosition(s.player().transform().position());
    eng::Handle<eng::Object> h = coin.handle();
    s.Advance(0.2f);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_DOUBLE_EQ(s.cc().levelScore, 1.0);
}

} // namespace
} // namespace pip
