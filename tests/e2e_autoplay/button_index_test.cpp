// The bot's button index lists the world's buttons once and filters them on
// every question; after each change of the scene it must answer as the plain
// scan over the world does.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay/screen_taps.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace pip {
namespace {

// The lookups go by the bound call, not the object's name: "NextLevel" finds the button on "Next",
// and "Retry" matches both "UIManager.Retry" and a bare "Retry".
eng::Button& AddButton(eng::World& world, const std::string& name, const std::string& call,
                       eng::Object* parent = nullptr) {
    eng::Object* o = world.CreateObject(name, parent);
    eng::Button& b = o->AddComponent<eng::Button>();
    eng::OperationBinding binding;
    binding.call = call;
    b.onClick.push_back(binding);
    return b;
}

} // namespace

TEST(ButtonIndex, AnswersAsTheWorldScanAfterEveryChange) {
    eng::World world;
    // Only the first button hangs under the panel, so hiding the panel rules it out without
    // touching the button's own flags.
    eng::Object* panel = world.CreateObject("Panel");
    eng::Button& retry = AddButton(world, "Retry", "UIManager.Retry", panel);
    eng::Button& retryToo = AddButton(world, "Retry2", "UIManager.Retry");
    eng::Button& next = AddButton(world, "Next", "UIManager.NextLevel");
    // One index serves all the steps, so whatever it keeps from one question is put to the test by
    // the next change.
    ButtonIndex index;
    eng::Button* late = nullptr;

    struct Step {
        const char* what;
        // Expectations are functions because `late` is still null when the table is built.
        std::function<void()> change;
        std::function<eng::Button*()> retryExpected; // the button "Retry" must answer with
    };
    // Steps build on each other, so their order matters: with the panel still hidden, switching
    // off the second button leaves none.
    const std::vector<Step> steps = {
        {"as built", [] {}, [&] { return &retry; }},
        {"panel hidden", [&] { panel->SetActive(false); }, [&] { return &retryToo; }},
        {"second one switched off", [&] { retryToo.SetEnabled(false); }, [] { return nullptr; }},
        {"panel shown again", [&] { panel->SetActive(true); }, [&] { return &retry; }},
        {"first one not interactable", [&] { retry.interactable = false; }, [] { return nullptr; }},
        {"a button made after the first questions", [&] { late = &AddButton(world, "Late", "Retry"); },
         [&] { return late; }},
        {"first one destroyed", [&] {
             // Made interactable again, so that only the pending destruction can rule it out.
             retry.interactable = true;
             world.Destroy(&retry.object());
         }, [&] { return late; }},
        {"destruction carried out", [&] { world.FlushDestroyed(); }, [&] { return late; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        eng::Button* expected = FindButton(world, "Retry");
        EXPECT_EQ(index.Find(world, "Retry"), expected);
        EXPECT_EQ(index.Find(world, "NextLevel"), FindButton(world, "NextLevel"));
        EXPECT_EQ(index.Find(world, "Missing"), nullptr);
        // Guards against the index and the scan agreeing on a wrong button.
        EXPECT_EQ(expected, s.retryExpected());
    }
    EXPECT_EQ(index.Find(world, "NextLevel"), &next);
}

} // namespace pip
