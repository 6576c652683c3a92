#pragma once
// Turns a frame's draw items into instance data and draw batches, on the CPU,
// so the GL side only uploads one buffer and walks three lists.
//
// Opaque items are culled against the camera and grouped by mesh, whatever
// their material: colour, emissive and the lit flag travel per instance, so a
// frame costs about one draw call per distinct mesh. Transparent items are
// sorted far to near and kept in that order; neighbours sharing a mesh still
// share a draw, which keeps the order. Shadow casters are culled against the
// light's box and against the view along the light's way (a shadow that can
// fall on nothing seen is not drawn into the map), and get their own
// instance range. Opaque batches that look up
// shadows come first, nearest mesh first, then the ones that need none.
#include "engine/render/frame_data.h"

#include <glm/mat4x4.hpp>
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// What the batcher knows of a mesh: its bounding sphere, and the coarser mesh
// that stands in for it while it is small (a chain: the coarser one may have
// its own). Sizes are the bounding sphere's diameter in pixels of the view
// (texels of the shadow map for casters).
struct MeshBounds {
    glm::vec3 center{0.0f};
    float radius = -1.0f; // below 0: no such mesh (or nothing to draw)
    MeshId coarser = 0;
    float coarserBelow = 0.0f;
};

// Laid out exactly as the instanced vertex attributes read it.
struct InstanceData {
    glm::vec4 model[4];
    glm::vec4 color;
    glm::vec4 emissiveLit; // rgb emissive, a = 1 lit, 0 unlit
};
static_assert(sizeof(InstanceData) == 96);

struct DrawBatch {
    MeshId mesh = 0;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    // Drawn by the build that looks up shadows. Off for unlit items and for
    // items wholly outside the light's box, where every lookup would answer
    // "lit": a software rasteriser pays for a lookup even where its answer
    // is known, so those take the build without.
    bool shadowed = false;
    // Drawn by the build with fog: off for items wholly nearer than the
    // fog's start, which it would leave as they are.
    bool fogged = false;
};

// The six planes of a view-projection's clip volume, for sphere tests.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProj);
    bool Intersects(const glm::vec3& center, float radius) const;
    // Whether a sphere moved from `from` along the unit vector `along` for
    // `length` touches the volume at any point of the way.
    bool IntersectsSwept(const glm::vec3& from, const glm::vec3& along, float length, float radius) const;

private:
    glm::vec4 planes_[6];
};

struct BatchInput {
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    // Items wholly farther than this from the camera are not drawn (0: no
    // limit). With fog, past its end an item is solid fog colour anyway.
    float drawDistance = 0.0f;
    // Where the fog starts; below 0 there is none, and no item draws with it.
    float fogStart = -1.0f;
    bool shadows = false;
    glm::mat4 lightViewProj{1.0f};
    // Pixels one unit spans at one unit of depth (the viewport's height over
    // 2 tan(fovY / 2)); 0 draws every mesh at its finest.
    float pixelsPerUnit = 0.0f;
    // Metres one shadow-map texel covers; 0 draws casters at their finest.
    float shadowTexel = 0.0f;
    // The way the light travels (unit) and how far through the light's box a
    // shadow runs. A zero direction keeps every caster in the box.
    glm::vec3 lightDirection{0.0f};
    float shadowReach = 0.0f;
};

// Casters whose bounding sphere spans fewer shadow-map texels than this are
// left out of the map: the filtered lookup would blur their shadow to a faint
// smudge of a texel or two.
inline constexpr float kMinShadowTexels = 2.0f;

// How far from a visible pixel, in shadow-map texels, its lookup may read:
// the lookup point moves off the surface by up to two texels and the
// filtered comparison weighs the texels around it. A caster whose shadow,
// grown by this, misses the view changes no lookup and is left out.
inline constexpr float kLookupReachTexels = 4.0f;

class DrawBatcher {
public:
    // bounds is indexed by MeshId; items naming a mesh outside it, or one whose
    // radius is negative, are skipped.
    void Build(const std::vector<DrawItem>& items, const BatchInput& input, std::span<const MeshBounds> bounds);

    const std::vector<InstanceData>& Instances() const { return instances_; }
    const std::vector<DrawBatch>& Opaque() const { return opaque_; }
    const std::vector<DrawBatch>& Transparent() const { return transparent_; }
    const std::vector<DrawBatch>& Shadow() const { return shadow_; }
    // Items that survived camera culling (opaque + transparent).
    uint32_t VisibleCount() const { return visible_; }
    uint32_t ShadowCasterCount() const { return casters_; }

private:
    struct Keyed {
        uint32_t mesh;  // 0 for transparent items: they sort by depth alone
        float depth;    // along the view; opaque near to far, transparent far to near
        uint32_t item;
        MeshId drawn;   // the item's mesh or the coarser one its size on screen asks for
        bool shadowed = false;
        bool fogged = false;
    };
    void Group(const std::vector<DrawItem>& items, std::vector<Keyed>& keyed, std::vector<DrawBatch>& out);

    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> opaque_, transparent_, shadow_;
    std::vector<Keyed> opaqueKeys_, transparentKeys_, shadowKeys_;
    uint32_t visible_ = 0, casters_ = 0;
};

} // namespace eng
