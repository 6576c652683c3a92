#include "engine/render/draw_batcher.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m); // rows of m
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
    for (auto& p : planes_) {
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const glm::vec3& c, float r) const {
    for (const auto& p : planes_) {
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

bool Frustum::IntersectsSwept(const glm::vec3& from, const glm::vec3& along, float length, float radius) const {
    // The part of the way inside each plane grown by the radius, narrowed
    // plane by plane; the grown planes hold the volume grown by the sphere,
    // so an empty part means the sphere never touches it.
    float t0 = 0.0f, t1 = length;
    for (const auto& p : planes_) {
        const float d = glm::dot(glm::vec3(p), from) + p.w + radius;
        const float s = glm::dot(glm::vec3(p), along);
        if (s == 0.0f) {
            if (d < 0.0f) return false;
            continue;
        }
        const float t = -d / s;
        if (s > 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

namespace {

// The largest stretch the model applies to any direction, bounded by the
// longest column: enough for a bounding sphere, exact for rotations and uniform scales.
float MaxScale(const glm::mat4& m) {
    float x = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    float y = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    float z = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({x, y, z}));
}

// The mesh to draw for an item whose bounding sphere spans `size` pixels
// (or texels): down the chain of coarser stand-ins while it is small enough.
MeshId LevelFor(MeshId mesh, float size, std::span<const MeshBounds> bounds) {
    // Chains are short and made by the renderer, but a loop in one must not hang a frame.
    for (int step = 0; step < 8; ++step) {
        const MeshBounds& b = bounds[mesh];
        if (b.coarser == 0 || b.coarser >= bounds.size() || bounds[b.coarser].radius < 0.0f || size >= b.coarserBelow)
            break;
        mesh = b.coarser;
    }
    return mesh;
}

} // namespace

void DrawBatcher::Group(const std::vector<DrawItem>& items, std::vector<Keyed>& keyed, std::vector<DrawBatch>& out) {
    for (const Keyed& k : keyed) {
        const DrawItem& item = items[k.item];
        if (out.empty() || out.back().mesh != k.drawn || out.back().shadowed != k.shadowed ||
            out.back().fogged != k.fogged || out.back().firstInstance + out.back().instanceCount != instances_.size()) {
            out.push_back({k.drawn, uint32_t(instances_.size()), 0, k.shadowed, k.fogged});
        }
        InstanceData& d = instances_.emplace_back();
        for (int c = 0; c < 4; ++c) d.model[c] = item.model[c];
        d.color = item.material.color;
        d.emissiveLit = glm::vec4(item.material.emissive, item.material.lit ? 1.0f : 0.0f);
        ++out.back().instanceCount;
    }
}

void DrawBatcher::Build(const std::vector<DrawItem>& items, const BatchInput& input, std::span<const MeshBounds> bounds) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    shadow_.clear();
    opaqueKeys_.clear();
    transparentKeys_.clear();
    shadowKeys_.clear();

    Frustum camera(input.viewProj);
    Frustum light(input.lightViewProj);
    glm::vec3 forward = glm::normalize(input.cameraForward);
    const bool sweepShadows = glm::dot(input.lightDirection, input.lightDirection) > 0.0f && input.shadowReach > 0.0f;
    const glm::vec3 lightDirection = sweepShadows ? glm::normalize(input.lightDirection) : glm::vec3(0.0f);

    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.mesh >= bounds.size() || bounds[item.mesh].radius < 0.0f) continue;
        const MeshBounds& b = bounds[item.mesh];
        glm::vec3 center = glm::vec3(item.model * glm::vec4(b.center, 1.0f));
        float radius = b.radius * MaxScale(item.model);
        bool transparent = item.material.Transparent();
        if (transparent && item.material.color.a <= 0.0f) continue;

        bool inRange = input.drawDistance <= 0.0f ||
                       glm::dot(center - input.cameraPosition, center - input.cameraPosition) <
                           (input.drawDistance + radius) * (input.drawDistance + radius);
        float depth = glm::dot(center - input.cameraPosition, forward);
        const float reach = glm::length(center - input.cameraPosition) + radius;
        if (inRange && camera.Intersects(center, radius)) {
            // An item the camera stands inside or next to is as large as it gets.
            MeshId drawn = item.mesh;
            if (input.pixelsPerUnit > 0.0f && depth > radius)
                drawn = LevelFor(item.mesh, 2.0f * radius * input.pixelsPerUnit / depth, bounds);
            // The lookup point moves off the surface by up to two texels (shaders.cpp).
            bool shadowed = input.shadows && item.material.lit &&
                            light.Intersects(center, radius + 2.0f * input.shadowTexel);
            const bool fogged = input.fogStart >= 0.0f && reach > input.fogStart;
            if (transparent) {
                // See-through items keep their far-to-near order: a change of
                // program would split neighbours that now share a draw.
                transparentKeys_.push_back({0, -depth, i, drawn, input.shadows, input.fogStart >= 0.0f});
            } else {
                opaqueKeys_.push_back({drawn, depth, i, drawn, shadowed, fogged});
            }
        }
        // A caster matters only where its shadow can fall on something seen:
        // every pixel drawn is in the view, and one in its shadow lies on its
        // way along the light.
        if (input.shadows && item.castShadow && !transparent && light.Intersects(center, radius) &&
            (!sweepShadows || camera.IntersectsSwept(center, lightDirection, input.shadowReach,
                                                     radius + kLookupReachTexels * input.shadowTexel))) {
            float texels = input.shadowTexel > 0.0f ? 2.0f * radius / input.shadowTexel : kMinShadowTexels;
            if (texels >= kMinShadowTexels) {
                MeshId drawn = input.shadowTexel > 0.0f ? LevelFor(item.mesh, texels, bounds) : item.mesh;
                shadowKeys_.push_back({drawn, 0.0f, i, drawn});
            }
        }
    }

    // Near to far inside a mesh group lets the depth test reject hidden
    // fragments before they are shaded. Stable sorts keep submission order
    // between equals, so a frame draws the same way every time.
    auto byKey = [](const Keyed& a, const Keyed& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.shadowed != b.shadowed) return a.shadowed;
        if (a.fogged != b.fogged) return !a.fogged;
        return a.depth < b.depth;
    };
    std::stable_sort(opaqueKeys_.begin(), opaqueKeys_.end(), byKey);
    std::stable_sort(transparentKeys_.begin(), transparentKeys_.end(), byKey);
    std::stable_sort(shadowKeys_.begin(), shadowKeys_.end(), byKey);

    instances_.reserve(opaqueKeys_.size() + transparentKeys_.size() + shadowKeys_.size());
    Group(items, opaqueKeys_, opaque_);
    // Meshes whose nearest instance is nearest go first, so what stands in
    // front (the track under the runner) fills the depth buffer before what
    // it hides (the sea, distant scenery) is shaded for nothing; the ones
    // that look up shadows go before the ones that do not. Each batch
    // starts at its nearest instance, and opaque instances come first in the
    // buffer, so a batch's first instance is also its key's place; the stable
    // sort keeps ties in mesh order.
    std::stable_sort(opaque_.begin(), opaque_.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        if (a.shadowed != b.shadowed) return a.shadowed; // one change of program
        return opaqueKeys_[a.firstInstance].depth < opaqueKeys_[b.firstInstance].depth;
    });
    Group(items, transparentKeys_, transparent_);
    Group(items, shadowKeys_, shadow_);
    visible_ = uint32_t(opaqueKeys_.size() + transparentKeys_.size());
    casters_ = uint32_t(shadowKeys_.size());
}

} // namespace eng
