/*
 * Forwards layer name lookups to NameToLayer and returns its result unchanged.
 */
#include "engine/data/layer_names.h"

#include "engine/physics/layers.h"

namespace eng {

int LayerByName(std::string_view name) { return NameToLayer(name); }

} // namespace eng
