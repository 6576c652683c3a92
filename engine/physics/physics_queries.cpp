// Sphere checks and ray casts against the enabled colliders.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace eng {

using physics_internal::ColliderSlot;
using physics_internal::ToBt;
using physics_internal::ToGlm;
namespace pi = physics_internal;

namespace {

constexpr int kQueryMask = pi::kGroupFixed | pi::kGroupDynamic | pi::kGroupTrigger;

// Layers are checked here rather than through Bullet's groups (see FilterGroup).
struct QueryFilter {
    const PhysicsWorld::Impl* world = nullptr;
    LayerMask layers = 0;
    bool includeTriggers = true;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        if ((proxy->m_collisionFilterGroup & kQueryMask) == 0) return false;
        if ((proxy->m_collisionFilterMask & pi::kGroupQuery) == 0) return false;
        const ColliderSlot& slot = world->SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (slot.desc.isTrigger && !includeTriggers) return false;
        return MaskHasLayer(layers, slot.desc.layer);
    }
};

struct SphereProbe : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !found && filter.Accepts(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Closest points come with a small positive gap; touching is not overlapping.
        if (point.getDistance() < 0.0f) found = true;
        return 0.0f;
    }
};

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    NearestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
};

// Within this far of touching, or of the sphere's centre reaching a box's
// inner box, a box is left to Bullet's own test: there the closed form and
// Bullet's iterative one could round to different answers.
constexpr float kClosedFormBand = 1e-3f;
// Bullet shrinks a box's margin for thin boxes (to a tenth of its smallest
// half extent); below about a millimetre its answers for boxes drift from the
// exact ones by several millimetres, so boxes that thin are left to it.
constexpr float kClosedFormMinMargin = 2e-3f;

// The broadphase candidates of CheckSphere, decided box by box in closed form.
// Bullet's box is its inner box (the half extents less the margin) grown by
// the margin, and its sphere a point grown by the radius: the two overlap
// when the centre lies nearer the inner box than margin plus radius.
struct SphereCandidates : btBroadphaseAabbCallback {
    QueryFilter filter;
    btVector3 center;
    float radius = 0.0f;
    btCollisionWorld* world = nullptr;
    btCollisionObject* probeObject = nullptr;
    SphereProbe* probe = nullptr; // for the pairs left to Bullet
    bool found = false;

    bool process(const btBroadphaseProxy* proxy) override {
        if (found) return false;
        if (!filter.Accepts(proxy)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && shape->getMargin() >= kClosedFormMinMargin) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            const btVector3 local = object->getWorldTransform().invXform(center);
            const btVector3& inner = box->getHalfExtentsWithoutMargin();
            btVector3 nearest = local;
            nearest.setMax(-inner);
            nearest.setMin(inner);
            const float toInner = (local - nearest).length();
            const float gap = toInner - box->getMargin() - radius;
            if (toInner > kClosedFormBand && std::fabs(gap) > kClosedFormBand) {
                found = gap < 0.0f;
                return !found;
            }
        }
        world->contactPairTest(probeObject, object, *probe);
        found = probe->found;
        return !found;
    }
};

// Bullet's all-hits callback comes unsorted and without ids; this one records
// what a RayHit needs and leaves the order to the caller.
struct EveryRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from;
    btVector3 to;
    float length = 0.0f;
    std::vector<RayHit>* hits = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        m_collisionObject = object;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const uint32_t index = static_cast<uint32_t>(object->getUserIndex());
        RayHit hit;
        hit.point = ToGlm(from.lerp(to, result.m_hitFraction));
        hit.normal = glm::normalize(ToGlm(normal));
        hit.distance = result.m_hitFraction * length;
        hit.collider = filter.world->IdOf(index);
        hit.userData = filter.world->slots[index].desc.userData;
        hits->push_back(hit);
        // Not shortening the ray keeps every object in play.
        return m_closestHitFraction;
    }
};

// Bullet's ray needs two finite end points. An endless ray is cut where it
// leaves the bounds of everything in the world: no hit lies beyond, and a
// short ray keeps the hit fraction precise.
struct RaySegment {
    btVector3 from;
    btVector3 to;
    float length = 0.0f;
};

std::optional<RaySegment> MakeSegment(const PhysicsWorld::Impl& w, glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance) {
    const float directionLength = glm::length(direction);
    if (!(directionLength > 1e-12f) || !(maxDistance > 0.0f)) return std::nullopt;
    if (w.world.getNumCollisionObjects() == 0) return std::nullopt;
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    const btVector3 from = ToBt(origin);
    const float reach = (from - (lo + hi) * 0.5f).length() + (hi - lo).length() * 0.5f + 1.0f;
    const float length = std::min(maxDistance, reach);
    return RaySegment{from, from + ToBt(direction / directionLength) * length, length};
}

} // namespace

bool PhysicsWorld::CheckSphere(glm::vec3 center, float radius, LayerMask mask) const {
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probeObject;
    probeObject.setCollisionShape(&sphere);
    probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereProbe probe;
    probe.filter = {impl_.get(), mask, /*includeTriggers=*/false};
    probe.m_collisionFilterGroup = pi::kGroupQuery;
    probe.m_collisionFilterMask = kQueryMask;
    impl_->world.contactTest(&probeObject, probe);
    return probe.found;
}

bool PhysicsWorld::CheckSphereQuick(glm::vec3 center, float radius, LayerMask mask) const {
    // The same probe and the same broadphase walk as CheckSphere's contact test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probeObject;
    probeObject.setCollisionShape(&sphere);
    const btTransform at(btQuaternion::getIdentity(), ToBt(center));
    probeObject.setWorldTransform(at);
    SphereProbe probe;
    probe.filter = {impl_.get(), mask, /*includeTriggers=*/false};
    probe.m_collisionFilterGroup = pi::kGroupQuery;
    probe.m_collisionFilterMask = kQueryMask;
    SphereCandidates candidates;
    candidates.filter = probe.filter;
    candidates.center = at.getOrigin();
    candidates.radius = sphere.getRadius();
    candidates.world = &impl_->world;
    candidates.probeObject = &probeObject;
    candidates.probe = &probe;
    btVector3 lo, hi;
    sphere.getAabb(at, lo, hi);
    impl_->broadphase.aabbTest(lo, hi, candidates);
    return candidates.found;
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, bool includeTriggers) const {
    const std::optional<RaySegment> segment = MakeSegment(*impl_, origin, direction, maxDistance);
    if (!segment) return std::nullopt;
    NearestRay ray(segment->from, segment->to);
    ray.filter = {impl_.get(), mask, includeTriggers};
    ray.m_collisionFilterGroup = pi::kGroupQuery;
    ray.m_collisionFilterMask = kQueryMask;
    impl_->world.rayTest(segment->from, segment->to, ray);
    if (!ray.hasHit()) return std::nullopt;
    const uint32_t index = static_cast<uint32_t>(ray.m_collisionObject->getUserIndex());
    RayHit hit;
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    hit.distance = ray.m_closestHitFraction * segment->length;
    hit.collider = impl_->IdOf(index);
    hit.userData = impl_->slots[index].desc.userData;
    return hit;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 LayerMask mask, bool includeTriggers) const {
    std::vector<RayHit> hits;
    const std::optional<RaySegment> segment = MakeSegment(*impl_, origin, direction, maxDistance);
    if (!segment) return hits;
    EveryRay ray;
    ray.filter = {impl_.get(), mask, includeTriggers};
    ray.m_collisionFilterGroup = pi::kGroupQuery;
    ray.m_collisionFilterMask = kQueryMask;
    ray.from = segment->from;
    ray.to = segment->to;
    ray.length = segment->length;
    ray.hits = &hits;
    impl_->world.rayTest(segment->from, segment->to, ray);
    std::sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider < y.collider;
    });
    return hits;
}

} // namespace eng
