#pragma once
// Two parallel lines of cubes: one, chosen at random, spins forever and cannot
// be walked on; the other settles flat and becomes ground once it has settled.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"

namespace eng {
class Object;
}

namespace pip {

class CubeTrackController : public eng::Behaviour {
public:
    std::vector<eng::Handle<eng::Object>> trackLeft;
    std::vector<eng::Handle<eng::Object>> trackRight;
    float rotationDuration = 0.25f;
    // Set in the scene but unused: the layers are looked up by name.
    eng::LayerMask Ground;
    eng::LayerMask Default;

    void Start() override;
    void RotateRandomCubesLine();
};

} // namespace pip
