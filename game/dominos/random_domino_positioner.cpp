/*
 * Pairs three x positions with random keys, sorts the pairs and hands the positions to D1, D2 and
 * D3 in sorted order. Only the tiles' places change, not which tile is which.
 */
#include "game/dominos/random_domino_positioner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/rect_transform.h"
#include "game/dominos/domino_id.h"

namespace pip {

void RandomDominoPositioner::Randomize() {
    // Stays in slot order afterwards; the shuffled order exists only in the sorted pairs and the
    // tiles.
    DominosX = Slots();
    // Seeded with the 32-bit millisecond tick count, so two shuffles in the
    // same millisecond give the same order.
    eng::Random rng(static_cast<uint32_t>(world().TickCountMs()));
    struct Keyed {
        int key;
        float x;
    };
    std::array<Keyed, 3> keyed{};
    for (size_t i = 0; i < keyed.size(); ++i)
        keyed[i] = {rng.Range(0, std::numeric_limits<int32_t>::max()), DominosX[i]};
    // Keys 50, 10, 30 reorder -117, 51, 219 to 51, 219, -117, putting D1 at 51. Equal keys keep
    // slot order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    eng::Log::Line("List= " + DecimalText(keyed[0].x) + " / " + DecimalText(keyed[1].x) + " / " +
                   DecimalText(keyed[2].x));
    const eng::Handle<eng::RectTransform> tiles[] = {D1, D2, D3};
    // A missing tile leaves its slot empty without shifting the others.
    for (size_t i = 0; i < keyed.size(); ++i)
        if (eng::RectTransform* r = tiles[i].Get()) r->anchoredPosition = {keyed[i].x, kSlotY};
}

ENG_REGISTER_COMPONENT(RandomDominoPositioner, 0) {
    type.Field("DominosX", &RandomDominoPositioner::DominosX)
        .Field("D1", &RandomDominoPositioner::D1)
        .Field("D2", &RandomDominoPositioner::D2)
        .Field("D3", &RandomDominoPositioner::D3)
        .Operation("Randomize", &RandomDominoPositioner::Randomize);
}

} // namespace pip
