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

namespace {

// The largest stretch the model applies to any direction, bounded by the
// longest column: enough for a bounding sphere, exact for rotations and uniform scales.
float MaxScale(const glm::mat4& m) {
    float x = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    float y = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    float z = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({x, y, z}));
}

} // namespace

void DrawBatcher::Group(const std::vector<DrawItem>& items, std::vector<Keyed>& keyed, std::vector<DrawBatch>& out) {
    for (const Keyed& k : keyed) {
        const DrawItem& item = items[k.item];
        if (out.empty() || out.back().mesh != item.mesh ||
            out.back().firstInstance + out.back().instanceCount != instances_.size()) {
            out.push_back({item.mesh, uint32_t(instances_.size()), 0});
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
        if (inRange && camera.Intersects(center, radius)) {
            if (transparent) {
                transparentKeys_.push_back({0, -depth, i});
            } else {
                opaqueKeys_.push_back({item.mesh, depth, i});
            }
        }
        if (input.shadows && item.castShadow && !transparent && light.Intersects(center, radius)) {
            shadowKeys_.push_back({item.mesh, 0.0f, i});
        }
    }

    // Near to far inside a mesh group lets the depth test reject hidden
    // fragments before they are shaded. Stable sorts keep submission order
    // between equals, so a frame draws the same way every time.
    auto byKey = [](const Keyed& a, const Keyed& b) { return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth; };
    std::stable_sort(opaqueKeys_.begin(), opaqueKeys_.end(), byKey);
    std::stable_sort(transparentKeys_.begin(), transparentKeys_.end(), byKey);
    std::stable_sort(shadowKeys_.begin(), shadowKeys_.end(), byKey);

    instances_.reserve(opaqueKeys_.size() + transparentKeys_.size() + shadowKeys_.size());
    Group(items, opaqueKeys_, opaque_);
    Group(items, transparentKeys_, transparent_);
    Group(items, shadowKeys_, shadow_);
    visible_ = uint32_t(opaqueKeys_.size() + transparentKeys_.size());
    casters_ = uint32_t(shadowKeys_.size());
}

} // namespace eng
