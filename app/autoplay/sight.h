#pragma once
// What the bot makes of the frame it sees: where the runner is and which
// way is ahead. The runner is what carries the "Player" look; ahead is the
// way the camera looks, flattened, as a player takes the screen's up for
// forward.
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
struct ScreenView;
}

namespace pip {

// The tag of the thing whose drawn parts are the runner.
inline constexpr std::string_view kRunnerTag = "Player";

struct RunnerSighting {
    glm::vec3 centre{0.0f}; // the middle of what is drawn of it
    glm::vec3 feet{0.0f};   // below the centre, at its lowest drawn point
    glm::vec2 screen{0.0f}; // its centre in window pixels
};

std::optional<RunnerSighting> SeeRunner(const eng::ScreenView& view);
// Unit length, flat; right is ahead turned a quarter clockwise seen from above.
glm::vec3 AheadOf(const eng::ScreenView& view);
glm::vec3 RightOf(const glm::vec3& ahead);

} // namespace pip
