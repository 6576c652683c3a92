#pragma once
// A stand-in for a level's worth of track: 31 segments of ground tiles,
// rails, posts, hazards, dominos and coins, about 3,000 items over 30 meshes.
#include "engine/render/frame_data.h"
#include "engine/render/renderer.h"

#include <vector>

namespace eng::bench {

struct TrackScene {
    std::vector<DrawItem> items;
    int distinctMeshes = 0;
    float length = 0.0f; // metres along +Z
};

TrackScene BuildTrackScene(Renderer& renderer, int segments = 31);

// The runner's camera: behind and above the runner, looking down the track.
CameraView RunnerCamera(float distanceAlongTrack);

} // namespace eng::bench
