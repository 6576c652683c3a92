// The money ledger: one ledger for the whole run across scene reloads, the
// total stored at once on every change and read back across a change of the
// device's number culture.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"
#include "engine/time/frame_loop.h"
#include "game/flow/score_manager.h"
#include "game/ui/general_number_text.h"
#include "tests/game_flow/flow_test_util.h"

namespace pip {
namespace {

// One run of the app: a world whose scene (index 0) holds one ledger.
struct App {
    eng::World world;
    eng::PreferenceStore prefs;
    int loads = 0;

    // Without a folder the store is never opened and nothing outlives the App. The loader keeps a
    // pointer to this object, so an App must stay where it was built.
    explicit App(const std::string& folder = {}) {
        if (!folder.empty()) prefs.Open(folder);
        // Has to come before the load: the ledger reads its stored total as soon as it is created.
        world.services.Set<eng::PreferenceStore>(&prefs);
        world.SetSceneLoader([this](eng::World& w, int) {
            ++loads;
            w.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
            return true;
        });
        world.LoadSceneNow(0);
    }
    // Goes through the static Instance and not through this world, so only one App should be alive
    // at a time.
    ScoreManager& ledger() const { return *ScoreManager::Instance.Get(); }
    int ledgerCount() const { return static_cast<int>(world.FindObjectsOfType<ScoreManager>(true).size()); }
};

TEST(ScoreManager, OneLedgerKeepsItsMoneyAcrossSceneReloads) {
    App app;
    ScoreManager* first = ScoreManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    first->AddMoneyToTotal(40.0);
    first->AddStageMoney(7.5);
    // A store changed behind the ledger's back: the survivor must not re-read it.
    app.prefs.SetString(ScoreManager::kScoreKey, "1000");

    for (int reload = 0; reload < 2; ++reload) {
        app.world.LoadScene(0);
        eng::RunFrame(app.world, 1 / 60.f); // the load happens at the end of this frame
        eng::RunFrame(app.world, 1 / 60.f); // the duplicate removes itself by the end of this one
        // The constructor has already loaded once, so the first reload makes 2 and the second 3.
        EXPECT_EQ(app.loads, 2 + reload);
        EXPECT_EQ(ScoreManager::Instance.Get(), first);
        EXPECT_EQ(app.ledgerCount(), 1);
        // A total of 1000 here would mean that the ledger had read the store again.
        EXPECT_EQ(first->GetTotalMoney(), 40.0);
        EXPECT_EQ(first->GetStageMoney(), 7.5);
    }
}

TEST(ScoreManager, StoredTotalSurvivesAChangeOfNumberCulture) {
    // Made first, so the old culture returns even when an ASSERT leaves the test early.
    test::CultureGuard guard;
    const std::string folder = test::ScratchFolder();
    ShortScaleCulture::SetCurrent(ShortScaleCulture::FromLocale(test::CommaDecimalLocale()));
    // Without a comma culture the rest would pass without testing anything, so the test stops
    // here.
    ASSERT_EQ(ShortScaleCulture::Current().decimalMark, ",");
    {
        // Each run has its own block, so its world and ledger are gone before the next one opens
        // the same folder.
        App run(folder);
        EXPECT_EQ(run.ledger().GetTotalMoney(), 0.0) << "no stored total yet";
        run.ledger().AddMoneyToTotal(12.5);
        EXPECT_EQ(run.prefs.GetString(ScoreManager::kScoreKey), "12.5");
    }
    // The next run of the app comes up with a point culture.
    ShortScaleCulture::SetCurrent(ShortScaleCulture{});
    {
        App run(folder);
        EXPECT_EQ(run.ledger().GetTotalMoney(), 12.5);
        run.ledger().AddMoneyToTotal(1.5e20);
    }
    ShortScaleCulture::SetCurrent(ShortScaleCulture::FromLocale(test::CommaDecimalLocale()));
    {
        App run(folder);
        // Doubles near 1.5e20 lie more than 30000 apart, so the 12.5 vanishes in the sum. The
        // exact comparison still holds because the ledger did the same addition and the text gives
        // back the same double.
        EXPECT_EQ(run.ledger().GetTotalMoney(), 12.5 + 1.5e20);
    }
}

TEST(ScoreManager, ReadsTotalsEarlierBuildsWroteInTheCultureFormat) {
    test::CultureGuard guard;
    const std::string folder = test::ScratchFolder();
    ShortScaleCulture::SetCurrent(ShortScaleCulture::FromLocale(test::CommaDecimalLocale()));
    // A fraction, an amount large enough for an exponent, and a debt. They share one folder, each
    // replacing the total left by the one before.
    const double totals[] = {12.5, 2.75e17, -3.25};
    for (double total : totals) {
        {
            eng::PreferenceStore earlier;
            earlier.Open(folder);
            // What an earlier build wrote: the culture's general number format.
            earlier.SetString(ScoreManager::kScoreKey, GeneralNumberText(total));
        }
        App run(folder);
        // Compared within a few rounding steps, since the general format need not carry every
        // digit of a double.
        EXPECT_DOUBLE_EQ(run.ledger().GetTotalMoney(), total) << GeneralNumberText(total);
    }
}

TEST(ScoreManager, UnreadableStoredTotalStartsAtZeroAndIsOverwritten) {
    // The last three texts are readable as floating-point values but are not finite. If "nan" were
    // accepted, every later sum would be nan too.
    for (const char* stored : {"not money", "nan", "inf", "-inf"}) {
        eng::World world;
        eng::PreferenceStore prefs;
        prefs.SetString(ScoreManager::kScoreKey, stored);
        world.services.Set<eng::PreferenceStore>(&prefs);
        // Added outside a build scope, so it awakes at once and its total can be checked on the
        // next line.
        auto& ledger = world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        EXPECT_EQ(ledger.GetTotalMoney(), 0.0) << stored;
        ledger.AddMoneyToTotal(3.0);
        EXPECT_EQ(prefs.GetString(ScoreManager::kScoreKey), "3") << stored;
    }
}

TEST(ScoreManager, OperationsChangeTheirOwnAmountsAndStoreOnlyTheTotal) {
    eng::World world;
    eng::PreferenceStore prefs;
    world.services.Set<eng::PreferenceStore>(&prefs);
    auto& ledger = world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();

    ledger.AddStageMoney(20.0);
    EXPECT_FALSE(prefs.HasKey(ScoreManager::kScoreKey)) << "stage money is not stored";
    EXPECT_EQ(ledger.GetStageMoney(), 20.0);

    // The amount is added as given: it is neither multiplied here nor taken from the stage money,
    // which stays at 20.
    ledger.AddMultipliedStageMoneyTotal(60.0);
    EXPECT_EQ(ledger.GetStageMoney(), 20.0);
    EXPECT_EQ(ledger.GetTotalMoney(), 60.0);
    EXPECT_EQ(prefs.GetString(ScoreManager::kScoreKey), "60");

    ledger.AddStageMoneyToTotal();
    // 60 + 20 = 80: this call does credit the stage money.
    EXPECT_EQ(ledger.GetTotalMoney(), 80.0);
    EXPECT_EQ(prefs.GetString(ScoreManager::kScoreKey), "80");

    eng::LogCapture log;
    ledger.DeduceFromTotal(100.5);
    // 80 - 100.5 = -20.5: the total may go below zero and is stored that way.
    EXPECT_EQ(ledger.GetTotalMoney(), -20.5) << "no balance check";
    EXPECT_EQ(prefs.GetString(ScoreManager::kScoreKey), "-20.5");
    EXPECT_EQ(log.Count("After Deduction-20.5"), 1);

    ledger.badActions = 9;
    ledger.goodActions = 4;
    // Nine bad actions bring the stars down to 1, so the 3 expected after the reset is a real
    // change.
    ledger.RemoveFromStars();
    ledger.ResetStarsAndStageMoney();
    EXPECT_EQ(ledger.GetStageMoney(), 0.0);
    EXPECT_EQ(ledger.badActions, 0);
    EXPECT_EQ(ledger.goodActions, 0);
    EXPECT_EQ(ledger.GetCalculatedStars(), 3);
    EXPECT_EQ(ledger.GetTotalMoney(), -20.5);
}

TEST(ScoreManager, StarsFallOneForEveryFourBadActions) {
    eng::World world;
    auto& ledger = world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
    // The stars are 3 less one for each full four, kept within 0 and 3: 7 holds one four and gives
    // 2, 100 stops at 0, and -5 stays at 3.
    const struct { int bad; int stars; } cases[] = {{0, 3}, {3, 3}, {4, 2}, {7, 2}, {8, 1}, {11, 1}, {12, 0}, {100, 0}, {-5, 3}};
    for (const auto& c : cases) {
        // One ledger serves all cases, so the stars must be worked out afresh from badActions:
        // after 100 gives 0, -5 must give 3 again.
        ledger.badActions = c.bad;
        EXPECT_EQ(ledger.RemoveFromStars(), c.stars) << c.bad;
        EXPECT_EQ(ledger.GetCalculatedStars(), c.stars) << c.bad;
    }
}

} // namespace
} // namespace pip
