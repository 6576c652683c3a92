#pragma once
// The money ledger: the persistent total and the money of the level being
// played. The first ledger survives every scene load; later loads' duplicates
// remove themselves, so the in-memory state carries over from level to level.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace pip {

class ScoreManager : public eng::Behaviour {
public:
    static constexpr const char* kScoreKey = "score";

    bool isSceneReseting = false;
    static eng::Handle<ScoreManager> Instance;
    bool isOfflineEarningShown = false;
    int stars = 3;
    double totalMoney = 0.0;
    double currentStageMoney = 0.0;
    int goodActions = 0;
    int badActions = 0;

    void Awake() override;

    void AddStageMoney(double money);
    void AddStageMoneyToTotal();
    void AddMultipliedStageMoneyTotal(double multipliedMoney);
    void AddMoneyToTotal(double money);
    void DeduceFromTotal(double money);
    double GetTotalMoney() const { return totalMoney; }
    double GetStageMoney() const { return currentStageMoney; }
    void ResetStarsAndStageMoney();
    int RemoveFromStars();
    int GetCalculatedStars() const { return stars; }

private:
    void StoreTotal();
};

} // namespace pip
