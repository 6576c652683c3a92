/*
 * Ties one RenderLists to a world through its services: the constructor registers it, Of() finds
 * or adds it, the destructor unregisters it.
 */
#include "engine/render/render_lists.h"

namespace eng {

RenderLists::RenderLists(World& world) : world_(world) { world_.services.Set<RenderLists>(this); }

RenderLists::~RenderLists() {
    if (Find(world_) == this) world_.services.Set<RenderLists>(nullptr);
}

RenderLists& RenderLists::Of(World& world) {
    if (RenderLists* lists = Find(world)) return *lists;
    return world.AddSystem<RenderLists>();
}

} // namespace eng
