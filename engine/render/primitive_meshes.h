#pragma once
// The primitive shapes a MeshRenderer names, each unit-sized and centred
// (a 1 m box, a 1 m tall cylinder of 0.5 m radius, ...): the object's scale
// sizes them.
//   Box (also Cube), Plane (1 x 1, facing +Y), Quad (1 x 1, facing -Z),
//   Cylinder, Cone, Sphere, Capsule (2 m tall, as common engines make it),
//   RoundedBox, Wedge.
#include <string_view>
#include <vector>

#include "engine/render/frame_data.h"

namespace eng {

// False (and mesh left alone) for an unknown name.
bool MakePrimitive(std::string_view name, MeshData& mesh);
// The same shape at its finest and coarser levels (MeshLevel in frame_data.h):
// the curved shapes get fewer facets while they are small on screen; the flat
// ones are one level. False (and levels left alone) for an unknown name.
bool MakePrimitiveLevels(std::string_view name, std::vector<MeshLevel>& levels);
// Whether MakePrimitive knows the name; cheap, for checking data at load.
bool IsPrimitiveName(std::string_view name);

} // namespace eng
