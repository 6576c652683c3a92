#include "game/flow/score_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/platform/preference_store.h"
#include "game/flow/money_text.h"
#include "game/flow/short_scale.h"

namespace pip {

eng::Handle<ScoreManager> ScoreManager::Instance;

void ScoreManager::Awake() {
    if (!Instance.Get()) {
        Instance = this;
        world().DontDestroyOnLoad(&object());
    } else {
        world().Destroy(&object());
    }
    // Runs on a duplicate too, touching only the duplicate: the surviving
    // ledger reads the store once per run of the app.
    eng::PreferenceStore* prefs = world().services.Get<eng::PreferenceStore>();
    if (prefs && prefs->HasKey(kScoreKey)) {
        // A text that does not read as a number leaves the total at 0; the
        // next change of the total overwrites it.
        const ShortScaleCulture& culture = ShortScaleCulture::Current();
        const NumberMarks earlier{culture.decimalMark, culture.groupSeparator, culture.minusSign};
        totalMoney = ParseStoredMoney(prefs->GetString(kScoreKey), earlier).value_or(0.0);
    } else {
        totalMoney = 0.0;
    }
}

void ScoreManager::StoreTotal() {
    if (eng::PreferenceStore* prefs = world().services.Get<eng::PreferenceStore>())
        prefs->SetString(kScoreKey, FormatStoredMoney(totalMoney));
}

void ScoreManager::AddStageMoney(double money) { currentStageMoney += money; }

void ScoreManager::AddStageMoneyToTotal() {
    totalMoney += currentStageMoney;
    StoreTotal();
}

void ScoreManager::AddMultipliedStageMoneyTotal(double multipliedMoney) {
    totalMoney += multipliedMoney;
    StoreTotal();
}

void ScoreManager::AddMoneyToTotal(double money) {
    totalMoney += money;
    StoreTotal();
}

void ScoreManager::DeduceFromTotal(double money) {
    // No balance check: the total may go below zero and is stored so.
    totalMoney -= money;
    eng::Log::Line("After Deduction" + FormatStoredMoney(totalMoney));
    StoreTotal();
}

void ScoreManager::ResetStarsAndStageMoney() {
    currentStageMoney = 0.0;
    goodActions = 0;
    badActions = 0;
    stars = 3;
}

int ScoreManager::RemoveFromStars() {
    // Integer division truncates toward zero, so a negative count keeps 3.
    stars = 3 - std::clamp(badActions / 4, 0, 3);
    return stars;
}

ENG_REGISTER_COMPONENT(ScoreManager, 0) {
    type.Field("isSceneReseting", &ScoreManager::isSceneReseting)
        .Field("isOfflineEarningShown", &ScoreManager::isOfflineEarningShown)
        .Field("stars", &ScoreManager::stars)
        .Field("totalMoney", &ScoreManager::totalMoney)
        .Field("currentStageMoney", &ScoreManager::currentStageMoney)
        .Field("goodActions", &ScoreManager::goodActions)
        .Field("badActions", &ScoreManager::badActions)
        .Operation("AddStageMoneyToTotal", &ScoreManager::AddStageMoneyToTotal)
        .Operation("ResetStarsAndStageMoney", &ScoreManager::ResetStarsAndStageMoney);
}

} // namespace pip
