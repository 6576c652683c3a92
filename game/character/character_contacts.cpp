// The contact table of the character: begin, continue (every physics step of
// an overlap) and end. Tags are compared as exact text, first match wins.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_ops.h"
#include "game/character/character_control.h"
#include "game/character/contact_props.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/flow/sound_manager.h"
#include "game/level/bridge_color.h"

namespace pip {
namespace {

constexpr float kCentreSeconds = 0.5f;
// A button sits three levels below the root that holds its bridges and gates.
constexpr int kButtonDepth = 3;

SoundManager* Sound() { return SoundManager::Instance.Get(); }

void PlayTap() {
    if (SoundManager* s = Sound()) s->PlayTap();
}

// The handle is resolved at each call, so a character whose animator is unset or gone shows no
// change while the rest of the contact still takes effect.
void SetAnimatorBool(const eng::Handle<eng::Animator>& a, const char* name, bool value) {
    if (eng::Animator* anim = a.Get()) anim->SetBool(name, value);
}

} // namespace

// At most one branch runs per new contact, and an unlisted tag does nothing. `isBot` is tested
// only for Ice, Fire and End, so the other rows act on bots as well.
void CharacterControl::OnTriggerEnter(eng::Collider& other) {
    eng::Object& contacted = other.object();
    const std::string_view tag = contacted.tag();

    if (tag == "FinishLine") {
        // Only the pose and the sound change here; the finale routine waits for the separate "Win"
        // contact.
        SetAnimatorBool(animator, "Win", true);
        if (SoundManager* s = Sound()) s->PlayWin();
    } else if (tag == "Win") {
        OnWin(contacted);
    } else if (tag == "RotateTrigger") {
        OnRotateTrigger();
    } else if (tag == "BlueButton") {
        OnBlueButton(contacted);
    } else if (tag == "RedButton") {
        OnRedButton(contacted);
    } else if (tag == "RedGB") {
        eng::Log::Line("RedGB Button Pressed");
        OnGateButton(contacted, "oven_gate");
    } else if (tag == "BlueGB") {
        eng::Log::Line("BlueGB Button Pressed");
        OnGateButton(contacted, "fridge_gate");
    } else if (tag == "Hit") {
        GameOver();
    } else if (tag == "Gate") {
        if (eng::Object* c = contacted.GetChild(3)) c->SetActive(true);
    } else if (tag == "money") {
        CollectMoney();
        world().Destroy(&contacted);
    } else if (tag == "canMove") {
        canMove = true;
    } else if (tag == "bridgePositioner") {
        // Placed for the bridges' own use; nothing for the character to do.
    } else if (tag == "Ice") {
        if (!isBot) OnIce(contacted);
    } else if (tag == "Fire") {
        if (!isBot) OnFire(contacted);
    } else if (tag == "IcePath") {
        if (SoundManager* s = Sound()) s->PlayWalkOnIce();
        SetAnimatorBool(animator, "Ice", true);
    } else if (tag == "FirePath") {
        if (SoundManager* s = Sound()) s->PlayWalkOnFire();
        SetAnimatorBool(animator, "Fire", true);
        GameEvents::Of(world()).onHit.Raise();
    } else if (tag == "End") {
        // The character has nothing to do at the track's end marker: the
        // finish line and the win contact carry the ending. Only say so.
        if (!isBot) eng::Log::Line("End Reached");
    }
}

// The brain scale step is raised once per physics step, not scaled by time, so the total depends
// on how many steps the overlap lasts: five steps on an ice path raise 0.1 five times, 0.5 in all.
// Fire raises the same amounts downward and repeats the hit event each step, besides the hits
// raised on entering and leaving.
void CharacterControl::OnTriggerStay(eng::Collider& other) {
    const std::string_view tag = other.object().tag();
    if (tag == "IcePath") {
        GameEvents::Of(world()).onBrainScaleUp.Raise(kPathBrainStep);
    } else if (tag == "FirePath") {
        GameEvents& events = GameEvents::Of(world());
        events.onHit.Raise();
        events.onBrainScaleDown.Raise(kPathBrainStep);
    }
}

// Undoes what entering a path set up: the walking sound stops and the matching animator flag is
// cleared. Each path clears only its own flag.
void CharacterControl::OnTriggerExit(eng::Collider& other) {
    const std::string_view tag = other.object().tag();
    if (tag == "IcePath") {
        if (SoundManager* s = Sound()) s->Stop();
        SetAnimatorBool(animator, "Ice", false);
    } else if (tag == "FirePath") {
        if (SoundManager* s = Sound()) s->Stop();
        SetAnimatorBool(animator, "Fire", false);
        GameEvents::Of(world()).onHit.Raise();
    }
}

// Listeners receive the running total, not the gain: starting from 0, the third pickup raises 3.0.
// Shared by money and ice contacts, and the finale later credits this same `levelScore` to the
// ledger.
void CharacterControl::CollectMoney() {
    levelScore += 1.0;
    if (SoundManager* s = Sound()) s->PlayCollectCash();
    GameEvents::Of(world()).onStageMoney.Raise(levelScore);
}

// The won flag, the contact's first child and the recentring are applied on every touch; only the
// finale routine is limited to one run.
void CharacterControl::OnWin(eng::Object& contacted) {
    if (GameController* gc = GameController::Instance.Get()) gc->isGameWon = true;
    if (eng::Object* c = contacted.GetChild(0)) c->SetActive(true);
    if (eng::Object* model = object().GetChild(0)) eng::TweenLocalMoveX(*model, 0.0f, kCentreSeconds);
    // Both offsets must go: the model is a child of this object, so centring one alone would leave
    // the other's sideways shift visible.
    eng::TweenLocalMoveX(object(), 0.0f, kCentreSeconds);
    // A second touch of the win contact must not run the finale again: it
    // would credit the level's money twice.
    if (finaleStarted_) return;
    // Set before the routine starts, so the guard already holds for whatever the routine triggers.
    finaleStarted_ = true;
    StartRoutine(FinaleAnimation());
}

// Each trigger flips `canRotate`, and the value before the flip decides the rest. Going from true
// to false turns the parent rig to a yaw of 90 degrees, the facing then held; going from false to
// true only releases it, leaving the next turn to the path follower.
void CharacterControl::OnRotateTrigger() {
    const bool was = canRotate;
    canRotate = !canRotate;
    if (was)
        if (eng::Object* rig = object().parent()) rig->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
}

// "bridge1" with a BridgeColor must exist even when "bridge3" is the one to move, since its state
// picks the case. An active blue bridge1 is lowered; if it is inactive or not blue, an active
// bridge3 swings instead. For example, an active bridge1 that is only red sends the press to
// bridge3.
void CharacterControl::OnBlueButton(eng::Object& contacted) {
    eng::Log::Line("Blue Button Pressed");
    eng::Object* root = Ancestor(contacted, kButtonDepth);
    eng::Object* bridge1 = DirectChild(root, "bridge1");
    const BridgeColor* color = bridge1 ? bridge1->GetComponent<BridgeColor>() : nullptr;
    if (!color) return;
    if (bridge1->activeInHierarchy() && color->isBlue) {
        // The tap sounds only if the helper reports success; a missing cap under the button's
        // parent gives false and silence.
        if (PressBridgeButton(contacted, *bridge1)) PlayTap();
    } else if (eng::Object* bridge3 = DirectChild(root, "bridge3"); bridge3 && bridge3->activeInHierarchy()) {
        if (SwingBridge(*bridge3)) PlayTap();
    }
}

// Unlike the blue button there is no second bridge to fall back on: without an active red
// "bridge1" the press is only logged.
void CharacterControl::OnRedButton(eng::Object& contacted) {
    eng::Log::Line("Red Button Pressed");
    eng::Object* bridge1 = DirectChild(Ancestor(contacted, kButtonDepth), "bridge1");
    const BridgeColor* color = bridge1 ? bridge1->GetComponent<BridgeColor>() : nullptr;
    if (!color) return;
    if (bridge1->activeInHierarchy() && color->isRed)
        if (PressBridgeButton(contacted, *bridge1)) PlayTap();
}

// OpenGate refuses an inactive gate or one lacking its blocker or door child, and the tap is then
// skipped.
void CharacterControl::OnGateButton(eng::Object& contacted, const char* gateName) {
    eng::Object* gate = DirectChild(Ancestor(contacted, kButtonDepth), gateName);
    if (gate && OpenGate(*gate)) PlayTap();
}

// The reward, the brain gain and the sound come first, so they stand even if the pieces around the
// contact are incomplete.
void CharacterControl::OnIce(eng::Object& contacted) {
    CollectMoney();
    GameEvents::Of(world()).onBrainScaleUp.Raise(kIceBrainGain);
    if (SoundManager* s = Sound()) s->PlayCollectIce();
    // Removals wait for the end of the frame, so the holder's children keep
    // the numbers they had when the contact began.
    world().Destroy(&contacted);
    // The holder is the contact's grandparent, and its children are found by position: 1 is the
    // block to remove, 2 the popup to show. Reordering them in the scene would remove or show the
    // wrong object.
    eng::Object* holder = Ancestor(contacted, 2);
    if (!holder) return;
    eng::Object* block = holder->GetChild(1);
    if (!block) return;
    world().Destroy(block);
    if (eng::Object* popup = holder->GetChild(2)) ShowIcePopup(*popup);
}

// Costs brain scale but leaves `levelScore` alone. The holder here is the direct parent, one level
// up rather than the two used for ice, and its child 1 is removed with the contact.
void CharacterControl::OnFire(eng::Object& contacted) {
    GameEvents& events = GameEvents::Of(world());
    events.onBrainScaleDown.Raise(kFireBrainLoss);
    if (SoundManager* s = Sound()) s->PlayCollectFire();
    events.onHit.Raise();
    world().Destroy(&contacted);
    if (eng::Object* holder = contacted.parent())
        if (eng::Object* flame = holder->GetChild(1)) world().Destroy(flame);
}

} // namespace pip
