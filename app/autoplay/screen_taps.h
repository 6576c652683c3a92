#pragma once
// Where on screen the bot's finger goes. Buttons are found by the operation
// the scene binds to them ("UIManager.Retry" answers to "Retry") and tapped
// at the centre of their on-screen rectangle, so the interface's own
// hit-testing decides what the tap does, as for a finger.
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace eng {
class Button;
class Object;
class World;
} // namespace eng

namespace pip {

// The first shown, interactable button bound to `operation`.
eng::Button* FindButton(eng::World& world, std::string_view operation);
// The centre of a button's rectangle in window pixels, when it has been laid
// out and the hit-test there reaches this very button (nothing covers it).
std::optional<glm::vec2> TapPoint(eng::World& world, const eng::Button& button);
// A point over no interface at all, for swerving and finale taps; near
// `preferred` when that is free.
std::optional<glm::vec2> FreePoint(eng::World& world, glm::vec2 preferred);

} // namespace pip
