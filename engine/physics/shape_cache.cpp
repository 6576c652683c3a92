#include "engine/physics/shape_cache.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace eng::physics_internal {
namespace {

// A zero-sized shape gives Bullet degenerate support points (NaN normals);
// a collider squashed to nothing keeps a sliver instead.
constexpr float kMinDimension = 1e-4f;

float Dim(float value) { return std::max(std::fabs(value), kMinDimension); }

} // namespace

ShapeKey MakeShapeKey(const ColliderDesc& desc, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    ShapeKey key;
    key.shape = desc.shape;
    float dims[3] = {0.0f, 0.0f, 0.0f};
    switch (desc.shape) {
    case ColliderShape::Box:
        dims[0] = Dim(desc.size.x * s.x * 0.5f);
        dims[1] = Dim(desc.size.y * s.y * 0.5f);
        dims[2] = Dim(desc.size.z * s.z * 0.5f);
        break;
    case ColliderShape::Sphere:
        dims[0] = Dim(desc.radius * std::max({s.x, s.y, s.z}));
        break;
    case ColliderShape::Capsule: {
        const float radius = Dim(desc.radius * std::max(s.x, s.z));
        // Bullet's capsule height is the distance between the cap centers; ours
        // is the full height. A capsule shorter than its diameter is a sphere.
        dims[0] = radius;
        dims[1] = std::max(std::fabs(desc.height * s.y) - 2.0f * radius, 0.0f);
        break;
    }
    }
    for (int i = 0; i < 3; ++i) key.dims[i] = std::bit_cast<uint32_t>(dims[i]);
    return key;
}

ShapeCache::ShapeCache() = default;

ShapeCache::~ShapeCache() {
    // Every collider gives its shape back before the cache goes; a shape still
    // referenced here would be one Bullet is still using.
    assert(std::all_of(entries_.begin(), entries_.end(),
                       [](const auto& entry) { return entry.second.refs == 0; }) &&
           "shape still referenced when the cache is destroyed");
}

btCollisionShape* ShapeCache::Acquire(const ShapeKey& key) {
    const auto [at, made] = entries_.try_emplace(key);
    Entry& entry = at->second;
    if (!made && entry.refs == 0) std::erase(unused_, at);
    if (!entry.shape) {
        const float a = std::bit_cast<float>(key.dims[0]);
        const float b = std::bit_cast<float>(key.dims[1]);
        const float c = std::bit_cast<float>(key.dims[2]);
        switch (key.shape) {
        case ColliderShape::Box:
            // The box keeps its outer size; Bullet shrinks the margin itself
            // for boxes thinner than the default margin.
            entry.shape = std::make_unique<btBoxShape>(btVector3(a, b, c));
            break;
        case ColliderShape::Sphere:
            entry.shape = std::make_unique<btSphereShape>(a);
            break;
        case ColliderShape::Capsule:
            entry.shape = std::make_unique<btCapsuleShape>(a, b);
            break;
        }
    }
    ++entry.refs;
    return entry.shape.get();
}

void ShapeCache::Release(const ShapeKey& key) {
    auto it = entries_.find(key);
    assert(it != entries_.end() && "releasing a shape that was never acquired");
    if (it == entries_.end()) return;
    if (--it->second.refs != 0) return;
    unused_.push_back(it);
    if (unused_.size() > kKeptUnused) {
        entries_.erase(unused_.front());
        unused_.erase(unused_.begin());
    }
}

} // namespace eng::physics_internal
