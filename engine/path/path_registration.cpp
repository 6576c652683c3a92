// The path component as scene data names it. Its path is built by code (the
// route builder), so it has no fields of its own.
#include "engine/data/registry.h"
#include "engine/path/path_creator.h"

namespace eng {

ENG_REGISTER_COMPONENT(PathCreator, 0) {}

} // namespace eng

ENG_LINK_ANCHOR(Path)
