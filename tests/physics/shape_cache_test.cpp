// The shared shapes: one per size while in use, the last few let go kept for
// their size's return, and no more than those.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/shape_cache.h"

namespace eng::physics_internal {
namespace {

ShapeKey BoxKey(float half) {
    ColliderDesc desc;
    desc.shape = ColliderShape::Box;
    desc.size = glm::vec3(2.0f * half);
    return MakeShapeKey(desc, glm::vec3(1.0f));
}

TEST(ShapeCache, SharesBySizeKeepsTheLastFewLetGoAndNoMore) {
    ShapeCache cache;
    btCollisionShape* a = cache.Acquire(BoxKey(1.0f));
    EXPECT_EQ(cache.Acquire(BoxKey(1.0f)), a) << "one size, one shape";
    btCollisionShape* b = cache.Acquire(BoxKey(2.0f));
    EXPECT_NE(b, a);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(static_cast<btBoxShape*>(b)->getHalfExtentsWithMargin().x(), 2.0f);

    // A size let go and asked for again (a turning collider flickering
    // between two world scales) comes back as the same shape.
    cache.Release(BoxKey(2.0f));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.KeptUnused(), 1u);
    EXPECT_EQ(cache.Acquire(BoxKey(2.0f)), b);
    EXPECT_EQ(cache.KeptUnused(), 0u);
    cache.Release(BoxKey(1.0f));
    EXPECT_EQ(cache.Size(), 2u) << "still in use once";

    // A stream of sizes, each let go at once: the unused ones kept stay few.
    for (int i = 0; i < 100; ++i) {
        const ShapeKey key = BoxKey(3.0f + static_cast<float>(i));
        cache.Acquire(key);
        cache.Release(key);
    }
    EXPECT_EQ(cache.KeptUnused(), ShapeCache::kKeptUnused);
    EXPECT_EQ(cache.Size(), 2u);
    // The longest unused went first (made anew), the newest is still kept.
    cache.Acquire(BoxKey(3.0f));
    EXPECT_EQ(cache.KeptUnused(), ShapeCache::kKeptUnused);
    btCollisionShape* newest = cache.Acquire(BoxKey(102.0f));
    EXPECT_EQ(static_cast<btBoxShape*>(newest)->getHalfExtentsWithMargin().x(), 102.0f);
    EXPECT_EQ(cache.KeptUnused(), ShapeCache::kKeptUnused - 1);
    cache.Release(BoxKey(3.0f));
    cache.Release(BoxKey(102.0f));
    cache.Release(BoxKey(1.0f));
    cache.Release(BoxKey(2.0f));
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.KeptUnused(), ShapeCache::kKeptUnused);
}

} // namespace
} // namespace eng::physics_internal
