#pragma once
// Layer names as data writes them ("Default", "Ground"). The table itself is
// the physics layers' (engine/physics/layers.h, header-only); this keeps the
// rest of engine/data from depending on where it lives.
#include <string_view>

namespace eng {

// -1 for a name no layer has.
int LayerByName(std::string_view name);

} // namespace eng
