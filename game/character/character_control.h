#pragma once
// The running character's side of the level: what each trigger contact does
// to it (character_contacts.cpp), the winning finale with its tapping phase
// (character_finale.cpp) and the pool of reward coins flown when the won panel
// closes (character_coins.cpp). It sits on the "Player" object, the runner
// rig's first child, whose own first child is the character model.
//
// The level's money count is `levelScore`; `canRotate` is read every frame by
// the path follower, which holds the rig's facing while it is false.
#include <cstdint>
#include <queue>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "engine/routine/routine.h"

namespace eng {
class Animator;
class CameraRig;
class Collider;
class Object;
class RectTransform;
struct Material;
} // namespace eng

namespace pip {

class CharacterControl : public eng::Behaviour {
public:
    // --- scene values, in their declared order ---
    bool isBot = false; // ignores "Ice", "Fire" and "End"
    bool canMove = true;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Object> moneyVFx;         // no operation uses it
    eng::Handle<eng::CameraRig> camPreFinale;  // no operation uses it
    eng::Handle<eng::CameraRig> camFinaleWin;
    eng::Handle<eng::Object> WinCameraTarget;
    eng::Handle<eng::Object> honeyCapWinScene; // no operation uses it
    eng::Handle<eng::Object> introBear;        // no operation uses it
    eng::Handle<eng::Object> ColoredScale;     // no operation uses it
    eng::TemplateRef ConfettiPatricle;
    // Hidden coins waiting at the head; rebuilt by PrepareCoins, not scene data.
    std::queue<eng::Handle<eng::Object>> coinsQueue;
    int32_t maxCoins = 0;
    eng::TemplateRef coinsTemplate;
    eng::Handle<eng::RectTransform> targetCoinsPos;
    eng::AssetRef<eng::Material> GirlMaterial;     // no operation uses it
    eng::AssetRef<eng::Material> GirlIcedMaterial; // no operation uses it
    bool canRotate = true;
    double levelScore = 0.0;
    bool isGameOver = false;
    bool isGameStarted = false;
    bool startEndTaping = false;
    std::vector<eng::AssetRef<eng::Material>> mats; // no operation uses it

    // --- constants of the contacts and the finale ---
    static constexpr float kIceBrainGain = 0.2f;
    static constexpr float kFireBrainLoss = 0.2f;
    static constexpr float kPathBrainStep = 0.1f;
    static constexpr float kTapGain = 0.08f;
    static constexpr float kTapLossPerSecond = 0.2f;
    static constexpr float kFullFinaleThreshold = 0.5f;
    static constexpr int kFinaleRigPriority = 25;

    // --- engine entry points ---
    void Start() override;
    void Update() override; // the finale's tapping step
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    // Flies as many reward coins as the stage money, truncated toward zero.
    // Called by the interface after the won panel has closed.
    void AnimateCoins();

    bool CanMove() const { return canMove; }

    // True once a "Win" contact has started the finale of this load.
    bool finaleStarted() const { return finaleStarted_; }

private:
    void GameStarted();
    void GameOver();

    // One row of the contact table each; `contacted` is the other collider's object.
    void OnWin(eng::Object& contacted);
    void OnRotateTrigger();
    void OnBlueButton(eng::Object& contacted);
    void OnRedButton(eng::Object& contacted);
    void OnGateButton(eng::Object& contacted, const char* gateName);
    void OnIce(eng::Object& contacted);
    void OnFire(eng::Object& contacted);
    void CollectMoney();

    eng::Routine FinaleAnimation();
    eng::Routine ShortFinale();
    eng::Routine FullFinale();
    eng::Routine LostTapping();
    void TappingStep();

    void PrepareCoins();
    void AnimateCoins(int amount);

    bool finaleStarted_ = false;
    // One lost-tapping sequence per finale: the empty gauge is seen on every
    // frame after it runs out, and each sequence would end the level again.
    bool lostTappingStarted_ = false;
};

} // namespace pip
