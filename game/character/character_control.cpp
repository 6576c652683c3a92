/*
 * Ties the character to the game's flow: the controller's start and lost events switch its state
 * flags, and the first frame also fills the coin pool. The frame update does nothing until the
 * full finale raises `startEndTaping`, then drives the tapping gauge until that flag drops.
 * GameOver is shared by the lost event, the "Hit" contact and the failed tapping sequence.
 */
#include "game/character/character_control.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/frame_data.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_controller.h"
#include "game/flow/sound_manager.h"

namespace pip {

void CharacterControl::Start() {
    // The controller is discarded with the scene, together with this
    // behaviour, so the subscriptions are never taken back; the handle keeps
    // a raise after this behaviour alone was removed harmless.
    if (GameController* gc = GameController::Instance.Get()) {
        eng::Handle<CharacterControl> self(this);
        gc->onGameStarted.Subscribe([self] {
            if (CharacterControl* c = self.Get()) c->GameStarted();
        });
        gc->onGameOverLost.Subscribe([self] {
            if (CharacterControl* c = self.Get()) c->GameOver();
        });
    }
    // Outside the controller check, so the pool is built even in a scene without a controller.
    PrepareCoins();
}

void CharacterControl::GameStarted() {
    canMove = true;
    isGameOver = false;
    isGameStarted = true;
    if (eng::Animator* a = animator.Get()) a->SetTrigger("Run");
}

// Marks the loss here and on the controller, but leaves `canMove` as it was. With no guard against
// repeats, every call plays the sound again.
void CharacterControl::GameOver() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayWrongSFX();
    isGameOver = true;
    isGameStarted = false;
    if (GameController* gc = GameController::Instance.Get()) gc->isGameOver = true;
}

void CharacterControl::Update() {
    if (startEndTaping) TappingStep();
}

// The coin queue and the two private finale flags are not registered: they are run-time state that
// begins fresh with each instance. AnimateCoins is overloaded, so the cast is needed to pick the
// version without arguments.
ENG_REGISTER_COMPONENT(CharacterControl, 0) {
    type.Field("isBot", &CharacterControl::isBot)
        .Field("canMove", &CharacterControl::canMove)
        .Field("animator", &CharacterControl::animator)
        .Field("moneyVFx", &CharacterControl::moneyVFx)
        .Field("camPreFinale", &CharacterControl::camPreFinale)
        .Field("camFinaleWin", &CharacterControl::camFinaleWin)
        .Field("WinCameraTarget", &CharacterControl::WinCameraTarget)
        .Field("honeyCapWinScene", &CharacterControl::honeyCapWinScene)
        .Field("introBear", &CharacterControl::introBear)
        .Field("ColoredScale", &CharacterControl::ColoredScale)
        .Field("ConfettiPatricle", &CharacterControl::ConfettiPatricle)
        .Field("maxCoins", &CharacterControl::maxCoins)
        .Field("coinsTemplate", &CharacterControl::coinsTemplate)
        .Field("targetCoinsPos", &CharacterControl::targetCoinsPos)
        .Field("GirlMaterial", &CharacterControl::GirlMaterial)
        .Field("GirlIcedMaterial", &CharacterControl::GirlIcedMaterial)
        .Field("canRotate", &CharacterControl::canRotate)
        .Field("levelScore", &CharacterControl::levelScore)
        .Field("isGameOver", &CharacterControl::isGameOver)
        .Field("isGameStarted", &CharacterControl::isGameStarted)
        .Field("startEndTaping", &CharacterControl::startEndTaping)
        .Field("mats", &CharacterControl::mats)
        .Operation("AnimateCoins", static_cast<void (CharacterControl::*)()>(&CharacterControl::AnimateCoins));
}

} // namespace pip
