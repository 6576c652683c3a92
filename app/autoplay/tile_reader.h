#pragma once
// Reading the domino section as a player does: the numbers on the choice
// tiles by counting their pips, the number at the end of the chain by
// counting the pips on the far half of its last shown piece, and the choice
// by the fit rule (the tile whose first number matches the end of the chain).
//
// A tile stands upright on the panel: its first number is the lower half, as
// the chain's pieces lie with their first number nearer the runner.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
struct ScreenView;
}

namespace pip {

struct SeenTile {
    glm::vec2 tapAt{0.0f}; // the tile's centre in window pixels
    int first = 0;
    int second = 0;
};

// The tappable tiles on screen, left to right.
std::vector<SeenTile> ReadTiles(const eng::ScreenView& view);

// The number at the end of the chain lying ahead of `from` along `ahead`
// (flat, unit length): the pips on the far half of the last piece of the
// first unbroken run of shown pieces. Empty when no piece is in view.
std::optional<int> ReadChainEnd(const eng::ScreenView& view, const glm::vec3& from, const glm::vec3& ahead);

// The tile to take by the fit rule, or -1 when none fits. thinksAhead:
// among fitting tiles, one after which the tiles left can still be laid
// one after another comes first.
int ChooseTile(const std::vector<SeenTile>& tiles, int chainEnd, bool thinksAhead);

} // namespace pip
