#include "game/flow/track_length.h"

#include "engine/core/random.h"

namespace pip {

int TrackLengthForLevel(int level, eng::Random& random) {
    // Tested in this order; a level of 0 or below falls into the second row.
    if (level == 1) return 5;
    if (level < 4) return 8;
    if (level <= 10) return random.Range(8, 12);
    if (level <= 34) return random.Range(10, 16);
    if (level <= 49) return random.Range(12, 20);
    return random.Range(15, 30);
}

} // namespace pip
