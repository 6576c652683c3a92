#pragma once
// Bullet shapes shared by size. Colliders of one size (the track's thousands of
// equal boxes) share one shape, and a scale change only swaps the shape pointer.
// Shapes are reference counted so that a collider whose scale is tweened every
// frame does not leave a trail of shapes behind; the last few no longer used
// are kept for a while, since a turning collider's world scale flickers in its
// last bits between a handful of sizes, every step.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collider_desc.h"

class btCollisionShape;

namespace eng::physics_internal {

// The scaled dimensions as exact float bits: equal sizes share, anything else
// does not (no rounding, so a shape is always exactly the size asked for).
struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    std::array<uint32_t, 3> dims{};
    auto operator<=>(const ShapeKey&) const = default;
};

ShapeKey MakeShapeKey(const ColliderDesc& desc, glm::vec3 scale);

class ShapeCache {
public:
    ShapeCache();
    ~ShapeCache();
    btCollisionShape* Acquire(const ShapeKey& key);
    void Release(const ShapeKey& key);
    // Shapes in use, and those kept unused (at most kKeptUnused).
    size_t Size() const { return entries_.size() - unused_.size(); }
    size_t KeptUnused() const { return unused_.size(); }
    static constexpr size_t kKeptUnused = 16;

private:
    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        int refs = 0;
    };
    std::map<ShapeKey, Entry> entries_;
    // Unused entries, the longest unused first.
    std::vector<std::map<ShapeKey, Entry>::iterator> unused_;
};

} // namespace eng::physics_internal
