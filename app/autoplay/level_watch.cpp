/*
 * Runs a small state machine once a frame: a change in the world's scene load count closes the
 * previous load into the report and opens a new one, while other frames latch wins, losses and
 * finales from the game's singletons. Contacts arrive separately, through a callback on the
 * Player, and set a per-load flag that later helps decide the reason for a loss.
 */
#include "app/autoplay/level_watch.h"

#include "app/autoplay/contact_observer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/runner/player_controller.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

// Slot index in the high 32 bits, generation in the low: index 5, generation 2 gives 0x500000002,
// distinct from generation 3 in the same slot.
uint64_t KeyOf(const eng::Object& o) {
    const eng::SlotRef r = eng::Handle<eng::Object>(&o).Ref();
    return (static_cast<uint64_t>(r.index) << 32) | r.generation;
}

bool Shown(const eng::Handle<eng::Object>& h) {
    const eng::Object* o = h.Get();
    return o && o->activeInHierarchy();
}

} // namespace

void LevelWatch::RememberTag(const eng::Object& object) { knownTags_[KeyOf(object)] = object.tag(); }

void LevelWatch::CountContact(eng::Object& other) {
    std::string tag = other.tag();
    if (tag == "Untagged") {
        if (auto it = knownTags_.find(KeyOf(other)); it != knownTags_.end()) tag = it->second;
    }
    // The substituted tag is used from here on, so a remembered "Hit" still marks the load; an
    // object never remembered counts as "Untagged".
    ++report_.contacts[tag];
    if (tag == "Hit") hitThisLoad_ = true;
}

void LevelWatch::BeginLoad(eng::World& world) {
    won_ = lost_ = hitThisLoad_ = dominoFinale_ = characterFinale_ = false;
    reason_.clear();
    loadSeconds_ = 0.0;
    knownTags_.clear();
    eng::Object* player = world.Find("Player");
    player_ = player;
    const GameController* gc = GameController::Instance.Get();
    // Kept from the start of the load, because EndLevel runs once the next scene is in place and
    // the controller may name another level by then.
    level_ = gc ? gc->currentLevel : 0;
    if (player && !player->GetComponent<ContactObserver>()) {
        auto& observer = player->AddComponent<ContactObserver>();
        // The callback holds a bare `this`, so the watch must outlive the observer.
        observer.onEnter = [this](eng::Object& other) { CountContact(other); };
    }
}

void LevelWatch::EndLevel() {
    ++report_.levels;
    // Both flags can be set, when the won panel appears after a loss was latched; the win then
    // counts.
    if (won_) {
        ++report_.won;
        report_.outcomes.emplace_back(level_, "won");
    } else {
        ++report_.lost;
        // A reload with neither panel shown: something else (the settings
        // panel's menu button, a stray tap) left the level.
        const std::string reason = lost_ ? reason_ : "abandoned";
        ++report_.lostReasons[reason];
        report_.outcomes.emplace_back(level_, reason);
    }
}

// The first match decides: a runner both unseen and hit is "runner out of view". A domino finale
// lost with the gauge not empty falls through to "fell".
std::string LevelWatch::ReasonOfLoss(eng::World& world) const {
    if (runnerUnseen_) return "runner out of view";
    if (hitThisLoad_) return "hazard";
    GameController* gc = GameController::Instance.Get();
    UIManager* ui = gc ? UIManager::Instance.Get() : nullptr;
    if ((dominoFinale_ || characterFinale_) && ui && ui->isTapProgressEmpty()) return "gauge";
    if (characterFinale_) return "finale";
    (void)world;
    return "fell";
}

void LevelWatch::AfterFrame(eng::World& world) {
    if (world.sceneLoadCount() != seenLoads_) {
        // The first load seen has no predecessor, so nothing is counted for it.
        if (seenLoads_ > 0) EndLevel();
        seenLoads_ = world.sceneLoadCount();
        BeginLoad(world);
        return;
    }
    loadSeconds_ += world.time.unscaledDeltaTime;
    GameController* gc = GameController::Instance.Get();
    if (!gc) return;
    if (eng::Object* player = player_.Get()) {
        if (auto* pc = player->GetComponent<PlayerController>(); pc && pc->startEndTaping && !dominoFinale_) {
            dominoFinale_ = true;
            ++report_.finales["domino"];
        }
        if (auto* cc = player->GetComponent<CharacterControl>(); cc && cc->finaleStarted() && !characterFinale_) {
            characterFinale_ = true;
            ++report_.finales["character"];
        }
    }
    if (UIManager* ui = UIManager::Instance.Get(); ui && Shown(ui->gameOverWonPanel)) won_ = true;
    // The lost panel without the flag: the character's short finale ends so.
    const UIManager* shownUi = UIManager::Instance.Get();
    const bool lostShown = shownUi && Shown(shownUi->gameOverLostPanel);
    // The win is read just before, so a frame showing the won panel records no loss even with
    // isGameOver set.
    if ((gc->isGameOver || lostShown) && !lost_ && !won_) {
        lost_ = true;
        reason_ = ReasonOfLoss(world);
    }
}

void LevelWatch::Finish(eng::World& world) {
    (void)world;
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) report_.moneyTotal = ledger->totalMoney;
}

} // namespace pip
