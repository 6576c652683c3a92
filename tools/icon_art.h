#pragma once
// The game's icon, drawn in code at any size: a domino tile tipping over a
// purple track that runs into the sky, on a rounded square. RGBA, rows top
// to bottom, transparent outside the square.
#include <cstdint>
#include <vector>

namespace pip::gen {

// The sizes the freedesktop icon theme keeps apps' icons in (hicolor/NxN).
const std::vector<int>& IconSizes();

std::vector<uint8_t> DrawIcon(int size);

} // namespace pip::gen
