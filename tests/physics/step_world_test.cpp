// The step world visits only the bodies that can move; whatever the scene
// does, it must step to the same bits as Bullet's own walks over everything.
// Two copies of one scene are stepped side by side, one of them with Bullet's
// walks, and compared after every step: poses, velocities, sleep states,
// broadphase bounds and the broadphase's pair order.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/step_world.h"

namespace eng::physics_internal {
namespace {

constexpr float kStep = 1.0f / 60.0f;

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Rig {
    explicit Rig(bool walkEverything) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.SetWalkEverything(walkEverything);
    }
    ~Rig() {
        for (btTypedConstraint* c : joints) {
            world.removeConstraint(c);
            delete c;
        }
        for (auto& b : bodies)
            if (b->getWorldArrayIndex() >= 0) world.removeRigidBody(b.get());
    }

    enum Kind { kStatic, kKinematic, kDynamic };
    // Returns the body's number, the same in both rigs.
    size_t Add(Kind kind, btCollisionShape* shape, btVector3 at, float mass = 1.0f, bool trigger = false) {
        btVector3 inertia(0, 0, 0);
        const float m = kind == kDynamic ? mass : 0.0f;
        if (m > 0.0f) shape->calculateLocalInertia(m, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        int flags = body->getCollisionFlags();
        if (kind == kKinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->setUserIndex(static_cast<int>(bodies.size()));
        world.addRigidBody(body.get());
        if (kind == kKinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        bodies.push_back(std::move(body));
        return bodies.size() - 1;
    }
    btRigidBody& Body(size_t i) { return *bodies[i]; }
    void Move(size_t i, btVector3 to, float turn = 0.0f) {
        btTransform t(btQuaternion(btVector3(0, 1, 0), turn), to);
        Body(i).setWorldTransform(t);
        world.updateSingleAabb(&Body(i));
    }
    void Remove(size_t i) { world.removeRigidBody(&Body(i)); }
    void Hinge(size_t a, size_t b) {
        auto* c = new btPoint2PointConstraint(Body(a), Body(b), btVector3(0, 0.6f, 0), btVector3(0, -0.6f, 0));
        world.addConstraint(c, true);
        joints.push_back(c);
        world.Wake(Body(a));
        world.Wake(Body(b));
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btTypedConstraint*> joints;
};

void ExpectSame(Rig& walked, Rig& stepped) {
    ASSERT_EQ(walked.bodies.size(), stepped.bodies.size());
    for (size_t i = 0; i < walked.bodies.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        const btRigidBody& a = walked.Body(i);
        const btRigidBody& b = stepped.Body(i);
        ASSERT_EQ(a.getWorldArrayIndex(), b.getWorldArrayIndex());
        EXPECT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform()));
        EXPECT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity()));
        EXPECT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity()));
        EXPECT_TRUE(SameBits(a.getInterpolationWorldTransform(), b.getInterpolationWorldTransform()));
        EXPECT_EQ(a.getActivationState(), b.getActivationState());
        EXPECT_EQ(a.getDeactivationTime(), b.getDeactivationTime());
        EXPECT_EQ(a.getIslandTag() < 0, b.getIslandTag() < 0);
        if (a.getIslandTag() >= 0) {
            EXPECT_EQ(a.getIslandTag(), b.getIslandTag());
        }
        if (a.getBroadphaseHandle() && b.getBroadphaseHandle()) {
            EXPECT_TRUE(SameBits(a.getBroadphaseHandle()->m_aabbMin, b.getBroadphaseHandle()->m_aabbMin));
            EXPECT_TRUE(SameBits(a.getBroadphaseHandle()->m_aabbMax, b.getBroadphaseHandle()->m_aabbMax));
        }
    }
    btOverlappingPairCache* pa = walked.broadphase.getOverlappingPairCache();
    btOverlappingPairCache* pb = stepped.broadphase.getOverlappingPairCache();
    ASSERT_EQ(pa->getNumOverlappingPairs(), pb->getNumOverlappingPairs());
    for (int i = 0; i < pa->getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& x = pa->getOverlappingPairArray()[i];
        const btBroadphasePair& y = pb->getOverlappingPairArray()[i];
        auto index = [](const btBroadphaseProxy* p) { return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex(); };
        EXPECT_EQ(index(x.m_pProxy0), index(y.m_pProxy0)) << "pair " << i;
        EXPECT_EQ(index(x.m_pProxy1), index(y.m_pProxy1)) << "pair " << i;
    }
    EXPECT_EQ(walked.dispatcher.getNumManifolds(), stepped.dispatcher.getNumManifolds());
}

// A floor of tiles that loses some, a stack that falls asleep on it, a pusher, a fast
// swept ball, triggers resting and moving, a body hung from a fixed one, and
// bodies coming and going as a level does.
TEST(StepWorld, StepsToTheBitsOfBulletsOwnWalks) {
    btBoxShape tile(btVector3(1.0f, 0.25f, 1.0f));
    btBoxShape crate(btVector3(0.3f, 0.3f, 0.3f));
    btBoxShape bit(btVector3(0.06f, 0.01f, 0.03f));
    btSphereShape ball(0.2f);
    btSphereShape pickup(0.5f);
    Rig walked(true), stepped(false);
    Rig* rigs[] = {&walked, &stepped};

    struct Names {
        std::vector<size_t> tiles, crates, pushed, pickups, bits;
        size_t pusher = 0, swept = 0, anchor = 0, hung = 0, mover = 0;
    } n;
    for (Rig* r : rigs) {
        n = {};
        for (int x = -4; x <= 4; ++x)
            for (int z = -2; z <= 2; ++z) n.tiles.push_back(r->Add(Rig::kStatic, &tile, btVector3(2.0f * x, -0.25f, 2.0f * z)));
        for (int i = 0; i < 20; ++i) {
            const size_t p = r->Add(Rig::kKinematic, &pickup, btVector3(-8.0f + 0.8f * i, 1.0f, 3.0f), 0.0f, true);
            n.pickups.push_back(p);
            if (i % 3 != 0) r->world.Rest(r->Body(p));
        }
        for (int i = 0; i < 6; ++i) {
            n.crates.push_back(r->Add(Rig::kDynamic, &crate, btVector3(0.05f * i, 0.4f + 0.65f * i, -4.0f)));
        }
        for (int i = 0; i < 2; ++i) n.pushed.push_back(r->Add(Rig::kDynamic, &crate, btVector3(1.0f + 0.7f * i, 0.3f, 0.0f)));
        n.pusher = r->Add(Rig::kKinematic, &crate, btVector3(-3.0f, 0.3f, 0.0f));
        n.swept = r->Add(Rig::kDynamic, &ball, btVector3(-7.0f, 0.5f, -2.0f), 0.5f);
        r->Body(n.swept).setCcdMotionThreshold(0.04f);
        r->Body(n.swept).setCcdSweptSphereRadius(0.18f);
        r->Body(n.swept).setLinearVelocity(btVector3(40.0f, 0.0f, 0.0f));
        n.anchor = r->Add(Rig::kStatic, &crate, btVector3(6.0f, 4.0f, 0.0f));
        n.hung = r->Add(Rig::kDynamic, &crate, btVector3(6.3f, 2.8f, 0.0f));
        r->Hinge(n.anchor, n.hung);
        n.mover = n.pickups[1];
    }

    int stackSlept = 0;
    for (int step = 0; step < 420; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        for (Rig* r : rigs) {
            // The pusher sweeps through the stack's place and back.
            const float x = -3.0f + 0.05f * static_cast<float>(step % 160);
            r->Move(n.pusher, btVector3(x, 0.3f, 0.0f), 0.01f * static_cast<float>(step));
            // Every third pickup spins in place; one resting one wakes, moves, rests again.
            for (size_t i = 0; i < n.pickups.size(); i += 3) r->Move(n.pickups[i], btVector3(-8.0f + 0.8f * i, 1.0f, 3.0f), 0.1f * step);
            if (step == 40) r->world.Unrest(r->Body(n.mover));
            if (step >= 40 && step < 70) r->Move(n.mover, btVector3(-7.2f, 1.0f + 0.02f * (step - 40), 3.0f));
            if (step == 80) r->world.Rest(r->Body(n.mover));
            if (step == 200) r->Remove(n.tiles[20]); // the tile under the sleeping stack: it must fall
            if (step == 200)
                for (size_t c : n.crates) r->Body(c).activate(true);
            if (step == 150) {
                for (int i = 0; i < 12; ++i) {
                    const size_t b = r->Add(Rig::kDynamic, &bit, btVector3(-2.0f + 0.3f * i, 3.0f + 0.1f * i, -1.0f), 0.02f);
                    r->Body(b).setAngularVelocity(btVector3(1.0f, 2.0f, 0.5f * i));
                    n.bits.push_back(b);
                }
            }
            if (step == 330) r->Remove(n.crates[2]);
            if (step == 220) r->Remove(n.tiles[3]);
            if (step == 230) r->Remove(n.pickups[4]);
            if (step == 260) r->world.Wake(r->Body(n.tiles[10])); // a fixed body woken by force stays active
            if (step == 300)
                for (size_t i = 0; i < 4; ++i) r->Remove(n.bits[i]);
            r->world.stepSimulation(kStep, 0, kStep);
        }
        ExpectSame(walked, stepped);
        if (testing::Test::HasFailure()) return;
        for (size_t c : n.crates) stackSlept += step < 200 && stepped.Body(c).getActivationState() == ISLAND_SLEEPING;
    }
    // The scene did what it is here for: the stack fell asleep, then through
    // the gap; the pusher moved what it met; the fixed body woken by force
    // stayed awake.
    EXPECT_GT(stackSlept, 0);
    EXPECT_LT(stepped.Body(n.crates[0]).getWorldTransform().getOrigin().y(), -1.0f);
    EXPECT_GT(stepped.Body(n.pushed[1]).getWorldTransform().getOrigin().x(), 2.0f);
    EXPECT_EQ(stepped.Body(n.tiles[10]).getActivationState(), ACTIVE_TAG);
}

} // namespace
} // namespace eng::physics_internal
