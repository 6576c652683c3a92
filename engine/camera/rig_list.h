#pragma once
// The rigs that are enabled and active, in every world, kept by the rigs
// themselves as they are enabled and disabled: the brain reads the candidates
// without walking the scene, whenever it was installed.
#include <cstdint>
#include <vector>

namespace eng {

class CameraRig;

std::vector<CameraRig*>& EnabledRigs();
uint64_t NextRigStamp();

} // namespace eng
