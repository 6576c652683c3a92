#pragma once
// The benchmark track as a scene: the same items as BuildTrackScene, made
// into objects with MeshRenderers under one parent per segment (as the
// level's segment templates are copied in), their meshes given as mesh
// assets. The coins spin every frame, as the collectables do in play.
#include "engine/core/world.h"

#include <vector>

namespace eng {
class Transform;
}

namespace eng::bench {

struct TrackWorld {
    std::vector<Transform*> coins; // spun each frame
    int renderers = 0;
    float length = 0.0f;
};

TrackWorld BuildTrackWorld(World& world, int segments = 31);
// Turns every coin by the frame's spin.
void SpinCoins(const TrackWorld& track, float degrees);

} // namespace eng::bench
