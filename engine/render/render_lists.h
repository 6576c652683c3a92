#pragma once
// What the render system reads of a world each frame: its enabled mesh
// renderers, world texts, environments and post-process volumes, listed by
// the components as they are enabled and disabled. One per world, owned by
// the world and made by the first component that joins, so it is there
// before any render system is and outlives every component of the world.
#include "engine/core/world.h"
#include "engine/render/enabled_list.h"

namespace eng {

class MeshRenderer;
class PostProcessVolume;
class SceneEnvironment;
class TextMesh;

class RenderLists : public Subsystem {
public:
    explicit RenderLists(World& world);
    ~RenderLists() override;
    RenderLists(const RenderLists&) = delete;
    RenderLists& operator=(const RenderLists&) = delete;

    // The world's lists, made on first use.
    static RenderLists& Of(World& world);
    static RenderLists* Find(const World& world) { return world.services.Get<RenderLists>(); }

    EnabledList<MeshRenderer> meshes; // unordered: removal moves the last one in
    EnabledList<TextMesh> texts;
    EnabledList<SceneEnvironment> environments;
    EnabledList<PostProcessVolume> volumes;

    template <class T>
    EnabledList<T>& For();

private:
    World& world_;
};

template <> inline EnabledList<MeshRenderer>& RenderLists::For<MeshRenderer>() { return meshes; }
template <> inline EnabledList<TextMesh>& RenderLists::For<TextMesh>() { return texts; }
template <> inline EnabledList<SceneEnvironment>& RenderLists::For<SceneEnvironment>() { return environments; }
template <> inline EnabledList<PostProcessVolume>& RenderLists::For<PostProcessVolume>() { return volumes; }

} // namespace eng
