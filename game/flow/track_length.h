#pragma once
// How many segments a level's track holds between its start and end segments.
// Random rows draw from the given source with an exclusive upper bound, so a
// row written as 8..12 yields 8 to 11.
namespace eng {
class Random;
}

namespace pip {

int TrackLengthForLevel(int level, eng::Random& random);

} // namespace pip
