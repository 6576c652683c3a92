// The reward coins: one pool made on the first frame and reused, each coin a
// copy of the coin template inside the target rectangle. Hidden coins wait in
// the queue; a flying one comes back to its tail when it lands.
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/character/character_control.h"
#include "game/flow/score_manager.h"

namespace pip {
namespace {

constexpr glm::vec2 kCoinRestPosition{250.0f, -350.0f};
constexpr int kScatter = 250;
constexpr float kFlightMinSeconds = 1.7f;
constexpr float kFlightMaxSeconds = 2.0f;

} // namespace

void CharacterControl::PrepareCoins() {
    coinsQueue = {};
    eng::RectTransform* target = targetCoinsPos.Get();
    if (!coinsTemplate || !target) return;
    for (int i = 0; i < maxCoins; ++i) {
        eng::Object* coin = eng::Instantiate(world(), coinsTemplate);
        if (!coin) return;
        coin->transform().SetParent(&target->transform(), true);
        if (auto* rect = coin->GetComponent<eng::RectTransform>()) rect->anchoredPosition = kCoinRestPosition;
        coin->transform().SetLocalScale(glm::vec3{1.0f});
        coin->SetActive(false);
        coinsQueue.push(coin->handle());
    }
}

void CharacterControl::AnimateCoins() {
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    if (!ledger) return;
    // Truncated toward zero; amounts beyond what a 32-bit count holds (or not
    // a number at all) would be undefined to convert, and no pool is that big.
    const double money = std::trunc(ledger->GetStageMoney());
    if (!(money > 0.0)) return;
    const double cap = static_cast<double>(std::numeric_limits<int>::max());
    AnimateCoins(static_cast<int>(money < cap ? money : cap));
}

void CharacterControl::AnimateCoins(int amount) {
    struct Flight {
        eng::Handle<eng::Object> coin;
        float seconds;
    };
    std::vector<Flight> flights;
    for (int i = 0; i < amount; ++i) {
        if (coinsQueue.empty()) break;
        eng::Handle<eng::Object> h = coinsQueue.front();
        coinsQueue.pop();
        eng::Object* coin = h.Get();
        // A coin gone with its rectangle cannot fly; the rest still can.
        if (!coin) continue;
        coin->SetActive(true);
        if (auto* rect = coin->GetComponent<eng::RectTransform>()) {
            const int dx = world().random.Range(-kScatter, kScatter);
            const int dy = world().random.Range(-kScatter, kScatter);
            rect->anchoredPosition += glm::vec2{static_cast<float>(dx), static_cast<float>(dy)};
        }
        flights.push_back({h, world().random.Range(kFlightMinSeconds, kFlightMaxSeconds)});
    }
    if (flights.empty()) return;

    // A flight starts from the coin's transform, which follows a new anchored
    // position only at the next layout: lay out now, or every coin would set
    // off from where it stood before its scatter.
    if (eng::UiSystem* uiSystem = eng::UiSystem::Find(world())) uiSystem->Layout(glm::vec2(world().input.screenSize));

    eng::RectTransform* target = targetCoinsPos.Get();
    eng::Handle<CharacterControl> self(this);
    for (const Flight& f : flights) {
        eng::Object* coin = f.coin.Get();
        const glm::vec3 to = target ? target->transform().position() : coin->transform().position();
        eng::TweenMove(*coin, to, f.seconds).SetEase(eng::Ease::InOutBack).OnComplete([self, h = f.coin] {
            eng::Object* landed = h.Get();
            if (!landed) return;
            landed->SetActive(false);
            if (CharacterControl* c = self.Get()) c->coinsQueue.push(h);
        });
    }
}

} // namespace pip
