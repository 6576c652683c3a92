#pragma once
// Shuffles the three choice tiles' places on screen, so their order does not
// give away the chain's. Each shuffle starts from the same slot list and a
// generator seeded with the millisecond tick count.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class RectTransform;
}

namespace pip {

class RandomDominoPositioner : public eng::Behaviour {
public:
    static constexpr float kSlotY = 320.0f;
    static std::vector<float> Slots() { return {-117.0f, 51.0f, 219.0f}; }

    std::vector<float> DominosX; // rebuilt on every shuffle
    eng::Handle<eng::RectTransform> D1;
    eng::Handle<eng::RectTransform> D2;
    eng::Handle<eng::RectTransform> D3;

    void Randomize();
};

} // namespace pip
