// The character's contact rules: what each tag does when a contact begins,
// continues and ends, the bot's exceptions, the rotate trigger, and the
// buttons, bridges, gates and popups found by name and child number.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/level/bridge_color.h"
#include "tests/game_character/character_scene.h"

namespace pip {
namespace {

using test::CharacterScene;
using test::CharacterSetup;
using Sounds = std::vector<std::string>;

// Signed yaw/roll in (-180, 180].
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Which way the contact moves the brain scale. In the table test Up and Down stand for a step of
// 0.2 / 1.5, about 0.133, and Same for no change.
enum class Brain { Same, Up, Down };

// One row of the contact table: the tag touched, and everything it does. A
// row that does not name an effect expects its absence.
struct ContactCase {
    using Hook = std::function<void(CharacterScene&, eng::Object& contacted)>;

    std::string tag;
    int scoreDelta = 0;
    Sounds sounds;
    bool destroysContacted = false;
    Brain brain = Brain::Same;
    // Seen through the vignette a quarter of a second after the contact, because the effect has
    // faded by the end of the row.
    bool hitEffect = false;
    bool gameOver = false;
    bool gameWon = false;
    bool rotateFlip = false;
    // When empty, it equals none of the names checked, so all three animator bools are expected to
    // be false.
    std::optional<std::string> animatorBool; // set true by the contact
    std::string log;
    Hook arrange; // builds what the row works on around the contacted object
    Hook check;   // checks the row's own effects after the contact

    explicit ContactCase(std::string t) : tag(std::move(t)) {}
    // Each of these setters changes the row and returns it, so a table entry reads as one chain;
    // the finished row is then copied into the vector.
    ContactCase& Score(int d) { scoreDelta = d; return *this; }
    ContactCase& Plays(Sounds s) { sounds = std::move(s); return *this; }
    ContactCase& Destroys() { destroysContacted = true; return *this; }
    ContactCase& BrainGoes(Brain b) { brain = b; return *this; }
    ContactCase& HitEffect() { hitEffect = true; return *this; }
    ContactCase& GameOver() { gameOver = true; return *this; }
    ContactCase& GameWon() { gameWon = true; return *this; }
    ContactCase& FlipsRotate() { rotateFlip = true; return *this; }
    ContactCase& SetsBool(std::string name) { animatorBool = std::move(name); return *this; }
    ContactCase& Logs(std::string line) { log = std::move(line); return *this; }
    ContactCase& Arrange(Hook h) { arrange = std::move(h); return *this; }
    ContactCase& Check(Hook h) { check = std::move(h); return *this; }
};

// A holder whose children the ice and fire rows reach by number: the ice
// block's grandparent keeps the block at 1 and the popup at 2, the fire's
// parent keeps the flame at 1.
eng::Object& InHolder(CharacterScene& s, const std::string& tag, int depth) {
    // Children are numbered in the order they are made: Zero is 0, One is 1 and Popup is 2. With
    // depth 1 the touched object becomes the holder's fourth child, so its parent is the holder;
    // with any other depth it goes under Zero and the holder is its grandparent. Changing the
    // order of these lines changes what the contact rules find.
    eng::Object& holder = s.Plain("Holder");
    eng::Object& zero = s.Plain("Zero", &holder);
    s.Plain("One", &holder);
    eng::Object& popup = s.Plain("Popup", &holder);
    // Hidden at first, so that a visible popup later is the work of the contact.
    popup.SetActive(false);
    // The first riser has a text as well and can fade; the second has only a rect and can only
    // rise.
    eng::Object& a = s.Plain("Rise0", &popup);
    a.AddComponent<eng::RectTransform>();
    a.AddComponent<eng::Text>();
    s.Plain("Rise1", &popup).AddComponent<eng::RectTransform>();
    return s.Prop("Touched", tag, depth == 1 ? &holder : &zero);
}

std::vector<ContactCase> ContactTable() {
    using C = ContactCase;
    // Rows stay independent because the test gives each one a new scene. The hooks are called with
    // that scene, so they capture nothing.
    return {
        C("FinishLine").Plays({"win"}).SetsBool("Win"),
        C("Win").GameWon()
            .Arrange([](CharacterScene& s, eng::Object& c) { s.Plain("Flag", &c).SetActive(false); })
            .Check([](CharacterScene& s, eng::Object& c) {
                // The flag was hidden by the arrange step, so the contact must have shown the
                // first child.
                EXPECT_TRUE(c.GetChild(0)->activeSelf());
                EXPECT_TRUE(s.cc().finaleStarted());
                // Both side offsets are centred within half a second.
                EXPECT_NEAR(s.player().transform().localPosition().x, 0.0f, 1e-4f);
                EXPECT_NEAR(s.model().transform().localPosition().x, 0.0f, 1e-4f);
            }),
        C("RotateTrigger").FlipsRotate(),
        C("BlueButton").Logs("Blue Button Pressed"),
        C("RedButton").Logs("Red Button Pressed"),
        C("RedGB").Logs("RedGB Button Pressed"),
        C("BlueGB").Logs("BlueGB Button Pressed"),
        // The wrong sound twice: once from the contact, once when the flow's
        // game-over sequence raises its loss event, which the character follows.
        C("Hit").Plays({"wrongSFX", "wrongSFX"}).GameOver(),
        C("Gate")
            .Arrange([](CharacterScene& s, eng::Object& c) {
                // All four parts start hidden. Only number 3 may be shown by the contact, and
                // number 2 is checked to catch a count that is off by one.
                for (int i = 0; i < 4; ++i) s.Plain("Part" + std::to_string(i), &c).SetActive(false);
            })
            .Check([](CharacterScene&, eng::Object& c) {
                EXPECT_FALSE(c.GetChild(2)->activeSelf());
                EXPECT_TRUE(c.GetChild(3)->activeSelf());
            }),
        C("money").Score(1).Plays({"collectCash"}).Destroys().Check([](CharacterScene& s, eng::Object&) {
            // Only the first character is compared, so whatever the label shows after the count
            // does not matter here.
            EXPECT_EQ(s.ui().money.Get()->text.substr(0, 1), "1");
        }),
        C("canMove")
            .Arrange([](CharacterScene& s, eng::Object&) { s.cc().canMove = false; })
            .Check([](CharacterScene& s, eng::Object&) { EXPECT_TRUE(s.cc().CanMove()); }),
        C("bridgePositioner"),
        C("Ice").Score(1).Plays({"collectCash", "collectIce"}).Destroys().BrainGoes(Brain::Up),
        C("Fire").Plays({"collectFire"}).Destroys().BrainGoes(Brain::Down).HitEffect(),
        C("IcePath").Plays({"walkOnIce"}).SetsBool("Ice"),
        C("FirePath").Plays({"walkOnFire"}).HitEffect().SetsBool("Fire"),
        C("End").Logs("End Reached"),
        // Tags are exact text; anything else does nothing.
        C("Money"),
        C("Untagged"),
    };
}

TEST(CharacterContacts, EachTagHasItsEffectsAndNoOthers) {
    for (const ContactCase& row : ContactTable()) {
        SCOPED_TRACE(row.tag);
        CharacterScene s;
        // Made without InHolder, so the Ice and Fire rows also show that scoring, sounds and
        // removal work when there are no numbered neighbours to reach.
        eng::Object& touched = s.Prop("Touched", row.tag);
        if (row.arrange) row.arrange(s, touched);
        // The contact may destroy the object, and afterwards only the handle can tell; the
        // reference must not be used until the handle has been checked.
        eng::Handle<eng::Object> handle = touched.handle();
        const float brainBefore = s.BrainScale();
        const bool canRotateBefore = s.cc().canRotate;

        // Starts listening after the arrange step, so only lines logged by the contact and what
        // follows it are counted.
        eng::LogCapture log;
        s.Enter(touched);
        // The effects are read at two moments: the vignette at 0.25 s while it is still visible,
        // and the rest at 1.1 s when the tweens have settled.
        s.Advance(0.25f);
        EXPECT_EQ(s.Vignette() > 0.0f, row.hitEffect);
        s.Advance(0.85f); // the brain scale's tweens take a second

        EXPECT_DOUBLE_EQ(s.cc().levelScore, row.scoreDelta);
        EXPECT_EQ(s.TakeSounds(), row.sounds);
        EXPECT_EQ(handle.Get() == nullptr, row.destroysContacted);
        const float brainAfter = s.BrainScale();
        switch (row.brain) {
        case Brain::Same: EXPECT_FLOAT_EQ(brainAfter, brainBefore); break;
        case Brain::Up: EXPECT_NEAR(brainAfter - brainBefore, 0.2f / 1.5f, 1e-4f); break;
        case Brain::Down: EXPECT_NEAR(brainBefore - brainAfter, 0.2f / 1.5f, 1e-4f); break;
        }
        EXPECT_EQ(s.flow().isGameOver, row.gameOver);
        EXPECT_EQ(s.cc().isGameOver, row.gameOver);
        EXPECT_EQ(s.flow().isGameWon, row.gameWon);
        // Checks for a change against the value before the contact, not for true or false, because
        // the trigger toggles the flag.
        EXPECT_EQ(s.cc().canRotate != canRotateBefore, row.rotateFlip);
        // All three bools are read for every row, so a contact that sets the wrong one fails even
        // if it also sets the right one.
        for (const char* name : {"Win", "Ice", "Fire"}) {
            const bool expected = row.animatorBool == name;
            EXPECT_EQ(s.animator().GetBool(name), expected) << name;
        }
        for (const char* line : {"Blue Button Pressed", "Red Button Pressed", "RedGB Button Pressed",
                                 "BlueGB Button Pressed", "End Reached"})
            EXPECT_EQ(log.Count(line), row.log == line ? 1 : 0) << line;
        if (row.check && handle.Get()) row.check(s, touched);
        else if (row.check) row.check(s, s.Plain("Gone"));
    }
}

TEST(CharacterContacts, MoneyAndIceCountOneEachAndShowTheNewCount) {
    CharacterScene s;
    // The tag is compared as a std::string because comparing two char pointers would compare
    // addresses and not text. Ice gets its holder, and the coins stand alone.
    for (const char* tag : {"money", "Ice", "money"}) s.Enter(tag == std::string("Ice") ? InHolder(s, tag, 2)
                                                                                      : s.Prop("Coin", tag));
    EXPECT_DOUBLE_EQ(s.cc().levelScore, 3.0);
    EXPECT_EQ(s.ui().money.Get()->text.substr(0, 1), "3");
}

TEST(CharacterContacts, IceTakesTheBlockAwayAndShowsItsPopupRisingAndFading) {
    CharacterScene s;
    eng::Object& ice = InHolder(s, "Ice", 2);
    eng::Object& holder = *ice.parent()->parent();
    // The block to be removed is the holder's child number 1. It has to be looked up now, since
    // the children after it move down one place once it is gone.
    eng::Handle<eng::Object> block = holder.GetChild(1)->handle();
    eng::Object& popup = *holder.GetChild(2);
    eng::Object& rise0 = *popup.GetChild(0);
    eng::Object& rise1 = *popup.GetChild(1);

    s.Enter(ice);
    s.Advance(1.25f);
    EXPECT_EQ(block.Get(), nullptr);
    // The holder began with three children; removing number 1 leaves two.
    EXPECT_EQ(holder.childCount(), 2); // "Zero" with the ice gone, and the popup
    EXPECT_TRUE(popup.activeSelf());
    // Half way through a 2.5 s rise of 24 (out-quad: three quarters of the way).
    EXPECT_NEAR(rise0.GetComponent<eng::RectTransform>()->anchoredPosition.y, 18.0f, 1.0f);
    EXPECT_NEAR(rise1.GetComponent<eng::RectTransform>()->anchoredPosition.y, 18.0f, 1.0f);
    // The fade uses the same easing as the rise: three quarters of the way from 1 to 0 leaves an
    // alpha of 0.25.
    EXPECT_NEAR(rise0.GetComponent<eng::Text>()->color.a, 0.25f, 0.05f);
    // Over and over, each time from the start.
    s.Advance(1.3f);
    // At 2.55 s the second round is 0.05 s old. Out-quad then gives 1 - 0.98², about 0.04 of the
    // way, so the rise is near 1 and the alpha near 0.96.
    EXPECT_LT(rise0.GetComponent<eng::RectTransform>()->anchoredPosition.y, 2.0f);
    EXPECT_GT(rise0.GetComponent<eng::Text>()->color.a, 0.9f);
}

// Nothing draws a popup that hangs in the track under no canvas: while no
// frame is drawn its rise and fade rest, and once looked at they stand where
// they would had they run all along, to the bit. Under a canvas it is drawn
// wherever the camera is, so it moves unseen as well.
TEST(CharacterContacts, AnIcePopupUnderNoCanvasRestsUnseenAndCatchesUp) {
    for (const bool underCanvas : {false, true}) {
        SCOPED_TRACE(underCanvas ? "under a canvas" : "under no canvas");
        CharacterScene seen, unseen;
        // Set before the contact, so the popup's tweens start in a world where nothing is being
        // looked at.
        unseen.world.tweens.SetCosmeticUnseen();
        struct Piece {
            eng::RectTransform* rect;
            eng::Text* text;
        };
        // Builds the same popup in either scene. The canvas is added before the contact, so it is
        // already there when the rise and fade begin.
        auto collect = [&](CharacterScene& s) {
            eng::Object& ice = InHolder(s, "Ice", 2);
            eng::Object& holder = *ice.parent()->parent();
            if (underCanvas) holder.AddComponent<eng::Canvas>();
            eng::Object& rise0 = *holder.GetChild(2)->GetChild(0);
            s.Enter(ice);
            return Piece{rise0.GetComponent<eng::RectTransform>(), rise0.GetComponent<eng::Text>()};
        };
        const Piece a = collect(seen), b = collect(unseen);
        // Read after the contact but before any time passes, so these are the values a resting
        // popup has to keep.
        const float startY = b.rect->anchoredPosition.y, startAlpha = b.text->color.a;
        // 3.7 s is one full round of 2.5 s and 1.2 s of the next, so catching up has to allow for
        // the restart as well as the time passed.
        seen.Advance(3.7f);
        unseen.Advance(3.7f);
        // Makes sure that the watched popup really moved; if both stood still, the comparisons
        // below would pass without proving anything.
        ASSERT_NE(a.rect->anchoredPosition.y, startY);
        if (underCanvas) {
            EXPECT_EQ(b.rect->anchoredPosition.y, a.rect->anchoredPosition.y);
            EXPECT_EQ(b.text->color.a, a.text->color.a);
            continue;
        }
        EXPECT_EQ(b.rect->anchoredPosition.y, startY);
        EXPECT_EQ(b.text->color.a, startAlpha);
        // No frame runs after this call, so lifting the restriction must itself bring both tweens
        // up to date.
        unseen.world.tweens.ClearCosmeticReach();
        EXPECT_EQ(b.rect->anchoredPosition.y, a.rect->anchoredPosition.y);
        EXPECT_EQ(b.text->color.a, a.text->color.a);
    }
}

TEST(CharacterContacts, FireTakesItsFlameAway) {
    CharacterScene s;
    eng::Object& fire = InHolder(s, "Fire", 1);
    eng::Object& holder = *fire.parent();
    // With depth 1 the fire's parent is the holder, and its child number 1 is the flame.
    eng::Handle<eng::Object> flame = holder.GetChild(1)->handle();
    s.Enter(fire);
    s.Advance(0.1f);
    EXPECT_EQ(flame.Get(), nullptr);
}

TEST(CharacterContacts, ABotIgnoresIceFireAndEndButNothingElse) {
    struct Case { std::string tag; bool reacts; };
    const Case cases[] = {{"Ice", false}, {"Fire", false}, {"End", false}, {"money", true},
                          {"IcePath", true}, {"FirePath", true}, {"Hit", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CharacterScene s(CharacterSetup().Bot());
        // Ice and fire get the neighbours they reach for, so a lack of reaction comes from the bot
        // rule and not from a missing holder.
        eng::Object& touched = (c.tag == "Ice" || c.tag == "Fire") ? InHolder(s, c.tag, c.tag == "Ice" ? 2 : 1)
                                                                    : s.Prop("Touched", c.tag);
        eng::Handle<eng::Object> handle = touched.handle();
        eng::LogCapture log;
        s.Enter(touched);
        s.Advance(1.1f);
        // Any one sign counts as a reaction: a sound, the object being destroyed, or the End line
        // in the log. Each tag in the list gives at least one of these for a player.
        const bool reacted = !s.TakeSounds().empty() || !handle.Get() || log.Count("End Reached") > 0;
        EXPECT_EQ(reacted, c.reacts);
    }
    // The path rules apply to a bot on every step, too.
    CharacterScene s(CharacterSetup().Bot());
    eng::Object& path = s.Prop("Path", "IcePath");
    // The table shows that beginning to touch an ice path leaves the brain scale alone, so the
    // rise measured below comes from the Stay step.
    const float before = s.BrainScale();
    s.Enter(path);
    s.Stay(path);
    s.Advance(1.1f);
    EXPECT_GT(s.BrainScale(), before);
    // Remembers how many audio events there were, so that only a stop caused by leaving the path
    // is counted.
    const size_t mark = s.audio.events.size();
    s.Exit(path);
    EXPECT_EQ(s.StopsSince(mark), 1);
    EXPECT_FALSE(s.animator().GetBool("Ice"));
}

TEST(CharacterContacts, RotateTriggersFlipCanRotateAndTurnTheRigOnlyFromTrue) {
    CharacterScene s;
    eng::Object& trigger = s.Prop("Turn", "RotateTrigger");
    struct Step { bool canRotateAfter; bool turns; };
    // The old value decides whether the rig turns, and the flag flips either way. From true, the
    // first touch turns the rig and leaves false; the second only flips it back; the third turns
    // again.
    const Step steps[] = {{false, true}, {true, false}, {false, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Put back to 10 degrees before each touch, so a turn to 90 cannot be mistaken for one
        // left over from the step before.
        s.rig().transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
        s.Enter(trigger);
        EXPECT_EQ(s.cc().canRotate, steps[i].canRotateAfter);
        EXPECT_NEAR(s.rig().transform().localEulerAngles().y, steps[i].turns ? 90.0f : 10.0f, 1e-3f);
    }
}

// A button's prop: R holds "bridge1", "bridge3" and the gates; the button's
// collider is three levels below R, beside its cap.
struct ButtonProp {
    // None of these pointers own anything; the objects belong to the scene. bridge1 is null when
    // the case asks for Bridge1::Missing, and gate is null when no gate name is given.
    eng::Object* root = nullptr;
    eng::Object* button = nullptr;
    eng::Object* cap = nullptr;
    eng::Object* bridge1 = nullptr;
    eng::Object* bridge3 = nullptr;
    eng::Object* swing = nullptr;
    eng::Object* gate = nullptr;
};

// BlueHidden is a blue bridge that exists but is inactive, which the button rules must tell apart
// from both a visible one and a missing one.
enum class Bridge1 { Blue, Red, BlueHidden, Missing };

// Builds the button under root, ButtonMount and ButtonBase, with the cap as child 0 and the button
// as child 1. The contact rules find their way by these levels, names and child numbers, so the
// order in which things are made here matters.
ButtonProp MakeButton(CharacterScene& s, const std::string& tag, Bridge1 b1, bool bridge3Shown,
                      const std::string& gateName = "", bool gateShown = true) {
    ButtonProp p;
    p.root = &s.Plain("BridgeSegment");
    eng::Object& mount = s.Plain("ButtonMount", p.root);
    eng::Object& base = s.Plain("ButtonBase", &mount);
    p.cap = &s.Plain("Cap", &base);
    p.button = &s.Prop("Button", tag, &base);
    if (b1 != Bridge1::Missing) {
        p.bridge1 = &s.Plain("bridge1", p.root);
        p.bridge1->SetTag("Bridge");
        auto& color = p.bridge1->AddComponent<BridgeColor>();
        // Anything but Red is marked blue, so exactly one of the two colour flags is set, also on
        // the hidden bridge.
        color.isBlue = b1 != Bridge1::Red;
        color.isRed = b1 == Bridge1::Red;
        p.bridge1->SetActive(b1 != Bridge1::BlueHidden);
    }
    p.bridge3 = &s.Plain("bridge3", p.root);
    s.Plain("Deck", p.bridge3);
    // The swinging part is child 1 of bridge3, after the deck. Its halves start hidden so that a
    // swing can be seen to show them.
    p.swing = &s.Plain("Swing", p.bridge3);
    s.Plain("HalfA", p.swing).SetActive(false);
    s.Plain("HalfB", p.swing).SetActive(false);
    p.bridge3->SetActive(bridge3Shown);
    if (!gateName.empty()) {
        p.gate = &s.Plain(gateName, p.root);
        p.gate->SetTag("Gate");
        // The blocker is child 0 and the door child 1, and the gate test reads them by these
        // numbers. The Hit tag makes the blocker deadly until the gate opens.
        s.Plain("Blocker", p.gate).SetTag("Hit");
        s.Plain("Door", p.gate);
        p.gate->SetActive(gateShown);
    }
    return p;
}

TEST(CharacterContacts, BridgeButtonsLowerTheirBridgeOrSwingTheOther) {
    enum class Outcome { Lowered, Swung, Nothing };
    struct Case { const char* name; std::string tag; Bridge1 b1; bool bridge3Shown; Outcome outcome; };
    // A button lowers bridge1 if it is visible and of the button's colour. Otherwise only the blue
    // button has a second choice: if there is a bridge1 at all and bridge3 is shown, it swings
    // bridge3. So blue on red swings, while red on blue does nothing.
    const Case cases[] = {
        {"blue on blue", "BlueButton", Bridge1::Blue, true, Outcome::Lowered},
        {"blue on red", "BlueButton", Bridge1::Red, true, Outcome::Swung},
        {"blue on hidden blue", "BlueButton", Bridge1::BlueHidden, true, Outcome::Swung},
        {"blue on red, bridge3 hidden", "BlueButton", Bridge1::Red, false, Outcome::Nothing},
        {"blue without bridge1", "BlueButton", Bridge1::Missing, true, Outcome::Nothing},
        {"red on blue", "RedButton", Bridge1::Blue, true, Outcome::Nothing},
        {"red on red", "RedButton", Bridge1::Red, true, Outcome::Lowered},
        {"red on hidden blue", "RedButton", Bridge1::BlueHidden, true, Outcome::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterScene s;
        ButtonProp p = MakeButton(s, c.tag, c.b1, c.bridge3Shown);
        s.Enter(*p.button);
        s.Advance(0.3f);

        const bool lowered = c.outcome == Outcome::Lowered;
        const bool swung = c.outcome == Outcome::Swung;
        // The tap is heard only if a bridge really moved, not for every press.
        EXPECT_EQ(s.TakeSounds(), c.outcome == Outcome::Nothing ? Sounds{} : Sounds{"tap"});
        // The cap goes down by just 0.00071 in local units, so the tolerance has to be far smaller
        // than that to tell pressed from untouched.
        EXPECT_NEAR(p.cap->transform().localPosition().y, lowered ? -0.00071f : 0.0f, 1e-7f);
        if (p.bridge1) {
            // A lowered bridge loses its tag, and in every other outcome it keeps it.
            EXPECT_EQ(p.bridge1->tag(), lowered ? "Untagged" : "Bridge");
            EXPECT_NEAR(Signed(p.bridge1->transform().localEulerAngles().z), lowered ? -82.5f : 0.0f, 0.01f);
        }
        // The swing part turns by -15 degrees, and each half turns by 75 within it; both are local
        // angles, so they are checked separately.
        EXPECT_NEAR(Signed(p.swing->transform().localEulerAngles().y), swung ? -15.0f : 0.0f, 0.01f);
        for (int i = 0; i < 2; ++i) {
            eng::Object* half = p.swing->GetChild(i);
            EXPECT_EQ(half->activeSelf(), swung);
            EXPECT_NEAR(Signed(half->transform().localEulerAngles().y), swung ? 75.0f : 0.0f, 0.01f);
        }
    }
}

TEST(CharacterContacts, GateButtonsOpenOnlyAShownGateOfTheirColour) {
    struct Case { std::string tag; std::string gate; bool shown; bool opens; };
    const Case cases[] = {{"RedGB", "oven_gate", true, true},    {"RedGB", "oven_gate", false, false},
                          {"BlueGB", "fridge_gate", true, true}, {"BlueGB", "fridge_gate", false, false},
                          {"RedGB", "fridge_gate", true, false}, {"BlueGB", "oven_gate", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + c.gate + (c.shown ? " shown" : " hidden"));
        CharacterScene s;
        ButtonProp p = MakeButton(s, c.tag, Bridge1::Blue, true, c.gate, c.shown);
        eng::LogCapture log;
        s.Enter(*p.button);
        s.Advance(0.5f);
        // The press is logged whether or not a gate opens, so the log alone does not prove that
        // anything moved.
        EXPECT_EQ(log.Count(c.tag + " Button Pressed"), 1);
        // Opening takes the Hit tag off the blocker, so touching it no longer ends the level.
        EXPECT_EQ(p.gate->GetChild(0)->tag(), c.opens ? "Untagged" : "Hit");
        // The door shrinks to nothing in height only; its width is checked to stay at 1.
        EXPECT_NEAR(p.gate->GetChild(1)->transform().localScale().y, c.opens ? 0.0f : 1.0f, 1e-5f);
        EXPECT_NEAR(p.gate->GetChild(1)->transform().localScale().x, 1.0f, 1e-5f);
        EXPECT_EQ(s.TakeSounds(), c.opens ? Sounds{"tap"} : Sounds{});
        // The bridges are not the gate buttons' business.
        EXPECT_EQ(p.bridge1->tag(), "Bridge");
    }
}

TEST(CharacterContacts, PathsHoldTheirBoolsAndEveryContinueStepActs) {
    CharacterScene s;
    eng::Object& fire = s.Prop("FireStrip", "FirePath");
    s.Enter(fire);
    EXPECT_TRUE(s.animator().GetBool("Fire"));
    s.Advance(1.1f); // the begin's hit effect is over
    // The vignette must be back at zero first, or the checks in the loop could see the effect of
    // the begin step and not that of the continue.
    ASSERT_FLOAT_EQ(s.Vignette(), 0.0f);
    // Each continue, spaced so the brain scale's tween settles: 0.1 down and
    // the hit effect again.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const float before = s.BrainScale();
        s.Stay(fire);
        s.Advance(0.25f);
        EXPECT_GT(s.Vignette(), 0.0f);
        s.Advance(0.85f);
        // A continue step takes 0.1 / 1.5, about 0.067, which is half of what a fire pickup takes.
        EXPECT_NEAR(before - s.BrainScale(), 0.1f / 1.5f, 1e-4f);
        EXPECT_TRUE(s.animator().GetBool("Fire"));
    }
    const size_t mark = s.audio.events.size();
    s.Exit(fire);
    EXPECT_FALSE(s.animator().GetBool("Fire"));
    EXPECT_EQ(s.StopsSince(mark), 1);
    // Leaving the fire strip brings the hit effect once more, along with clearing the bool and
    // stopping a sound.
    s.Advance(0.25f);
    EXPECT_GT(s.Vignette(), 0.0f);

    eng::Object& ice = s.Prop("IceStrip", "IcePath");
    s.Enter(ice);
    EXPECT_TRUE(s.animator().GetBool("Ice"));
    const float before = s.BrainScale();
    s.Stay(ice);
    s.Advance(1.1f);
    // Ice mirrors fire here: one continue step raises the brain scale by the same 0.067.
    EXPECT_NEAR(s.BrainScale() - before, 0.1f / 1.5f, 1e-4f);
    s.Exit(ice);
    EXPECT_FALSE(s.animator().GetBool("Ice"));
    // Other tags have no continue or end rules.
    eng::Object& coin = s.Prop("Coin", "money");
    const float settled = s.BrainScale();
    // Stay and Exit are sent without an Enter, since beginning to touch a coin does have a rule
    // and would score.
    s.Stay(coin);
    s.Exit(coin);
    s.Advance(0.3f);
    EXPECT_FLOAT_EQ(s.BrainScale(), settled);
    EXPECT_DOUBLE_EQ(s.cc().levelScore, 0.0);
}

TEST(CharacterContacts, HitEndsTheLevelOnceHoweverOftenItIsTouched) {
    CharacterScene s;
    eng::Object& hazard = s.Prop("Saw", "Hit");
    s.Enter(hazard);
    EXPECT_TRUE(s.flow().isGameOver);
    // The character has stopped play by the time the contact call returns, before any frame runs.
    EXPECT_FALSE(s.cc().isGameStarted);
    s.Advance(0.1f);
    // The flow's own sequence is under way only after some time has passed, so it is checked after
    // 0.1 s.
    EXPECT_TRUE(s.flow().gameOverStarted());
    // A second touch while the sequence is running must not start another one.
    s.Enter(hazard);
    // Three seconds are longer than the two-second wait, so a second report would have arrived by
    // now.
    s.Advance(3.0f);
    // The flow's sequence shows the lost panel once, two seconds after it began.
    EXPECT_EQ(s.FinishedReports(), 1);
}

TEST(CharacterContacts, FollowsTheGameStartAndLossEvents) {
    CharacterScene s;
    // Set to false first, so that the start event can be seen to allow movement again.
    s.cc().canMove = false;
    s.flow().onGameStarted.Raise();
    EXPECT_TRUE(s.cc().canMove);
    EXPECT_TRUE(s.cc().isGameStarted);
    EXPECT_FALSE(s.cc().isGameOver);
    // Empties the recorded sounds, so the last check sees only those caused by the loss event.
    s.TakeSounds();
    s.flow().onGameOverLost.Raise();
    EXPECT_TRUE(s.cc().isGameOver);
    EXPECT_FALSE(s.cc().isGameStarted);
    // Only the event was raised, so it is the character's response that also marks the flow as
    // over.
    EXPECT_TRUE(s.flow().isGameOver);
    // One sound here and not two as in the Hit row: there is no contact, only the event.
    EXPECT_EQ(s.TakeSounds(), Sounds{"wrongSFX"});
}

} // namespace
} // namespace pip
