#pragma once
// Bullet's dynamics world with its per-step walks kept to the bodies that can
// move. Internal to engine/physics.
//
// Bullet walks every collision object a few times each step (saving kinematic
// poses, refreshing the bounds of active objects, numbering the simulation
// islands twice) and every non-static body several times more. A track holds
// a thousand resting boxes and a few hundred kinematic triggers that sleep
// (PhysicsWorld rests them), so most of those visits find nothing to do.
// This world visits the bodies that can take part instead: dynamic bodies,
// kinematic ones that are awake, and fixed ones that were woken by force.
//
// The result is Bullet's to the bit. Each walk visits the same bodies in the
// same order as Bullet's own: where Bullet walks the world's object array, in
// the order of that array (the order bounds are refreshed in decides the
// broadphase's pair order, and island numbers follow it); where it walks its
// list of non-static bodies, in that list's order (continuous collision sweeps
// read the bodies integrated before them). A body left out is one the walk
// would skip or leave as it is:
// - a fixed body is asleep from the moment it joins, and only a forced wake
//   (Wake) makes it active;
// - a kinematic body asleep (Rest) saves no pose, has no bounds refreshed,
//   takes no gravity, damping or integration, and stays asleep.
// Island tags and solver ids of fixed and kinematic bodies keep values Bullet
// treats alike (a negative tag and id).
//
// Rules for the owner: wake and rest fixed and kinematic bodies through Wake,
// Rest and Unrest (a body's state may be set directly between adding it and
// the next step); add and remove bodies as usual; do not change a body's type
// while it is in the world. Anything Bullet does by itself is safe.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace eng::physics_internal {

class StepWorld final : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* configuration);
    ~StepWorld() override;

    // Bullet's own walks over everything, for comparing against.
    void SetWalkEverything(bool on) { walkEverything_ = on; }

    // activate(true), which wakes even a fixed or kinematic body.
    void Wake(btRigidBody& body);
    // A kinematic body put to sleep, and woken again for good.
    void Rest(btRigidBody& body);
    void Unrest(btRigidBody& body);

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;
    void synchronizeMotionStates() override;
    void clearForces() override;
    void applyGravity() override;

    // The dynamic bodies in the world's object array order, as of the step
    // under way (for the island numbering).
    const std::vector<btRigidBody*>& dynamicsInArrayOrder() const { return dynamics_; }
    bool walkEverything() const { return walkEverything_; }

protected:
    void saveKinematicState(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    void Refresh();

    bool walkEverything_ = false;
    bool stale_ = true;
    // Non-static bodies but resting kinematic ones, in Bullet's list order.
    std::vector<btRigidBody*> movers_;
    // Fixed bodies woken by force (usually none): Bullet refreshes their bounds.
    std::vector<btRigidBody*> wokenFixed_;
    // movers_ and wokenFixed_ in the world's object array order.
    std::vector<btRigidBody*> inArrayOrder_;
    std::vector<btRigidBody*> dynamics_;
};

} // namespace eng::physics_internal
