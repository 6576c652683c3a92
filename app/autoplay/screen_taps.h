#pragma once
// Where on screen the bot's finger goes. Buttons are found by the operation
// the scene binds to them ("UIManager.Retry" answers to "Retry") and tapped
// at the centre of their on-screen rectangle, so the interface's own
// hit-testing decides what the tap does, as for a finger.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"

namespace eng {
class Button;
class Object;
class World;
} // namespace eng

namespace pip {

// The first shown, interactable button bound to `operation`.
eng::Button* FindButton(eng::World& world, std::string_view operation);

// FindButton for a caller that asks every frame: the world's buttons, shown
// or not, are listed once and listed again only after some component was
// attached anywhere; each question filters that list as FindButton does.
class ButtonIndex {
public:
    eng::Button* Find(eng::World& world, std::string_view operation);

private:
    const eng::World* world_ = nullptr;
    uint64_t attachments_ = 0;
    std::vector<eng::Handle<eng::Button>> buttons_; // creation order
};
// The centre of a button's rectangle in window pixels, when it has been laid
// out and the hit-test there reaches this very button (nothing covers it).
std::optional<glm::vec2> TapPoint(eng::World& world, const eng::Button& button);
// A point over no interface at all, for swerving and finale taps; near
// `preferred` when that is free.
std::optional<glm::vec2> FreePoint(eng::World& world, glm::vec2 preferred);

} // namespace pip
