#include "engine/physics/step_world.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace eng::physics_internal {

namespace {

bool RestingKinematic(const btRigidBody& body) {
    return body.isKinematicObject() && body.getActivationState() == ISLAND_SLEEPING;
}

// Numbers the simulation islands over the dynamic bodies alone. Bullet's own
// manager walks every object twice to give fixed and kinematic ones the tag
// -1 they already carry (they get it when made and never another), and
// numbers the dynamic ones in object array order, which this keeps.
class StepIslands final : public btSimulationIslandManager {
public:
    explicit StepIslands(const StepWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        if (colWorld != &world_ || world_.walkEverything()) {
            btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
            return;
        }
        int index = 0;
        for (btRigidBody* body : world_.dynamicsInArrayOrder()) {
            body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(btScalar(1.0));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld* colWorld) override {
        if (colWorld != &world_ || world_.walkEverything()) {
            btSimulationIslandManager::storeIslandActivationState(colWorld);
            return;
        }
        int index = 0;
        for (btRigidBody* body : world_.dynamicsInArrayOrder()) {
            body->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
            body->setCompanionId(-1);
            ++index;
        }
    }

private:
    const StepWorld& world_;
};

} // namespace

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The base made its own manager; it frees whatever m_islandManager holds
    // the same way, so ours takes its place.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(StepIslands), 16);
    m_islandManager = new (memory) StepIslands(*this);
    m_ownsIslandManager = true;
}

StepWorld::~StepWorld() = default;

void StepWorld::Wake(btRigidBody& body) {
    body.activate(true);
    if (body.isStaticObject() && body.getWorldArrayIndex() >= 0 &&
        std::find(wokenFixed_.begin(), wokenFixed_.end(), &body) == wokenFixed_.end())
        wokenFixed_.push_back(&body);
    if (body.isStaticOrKinematicObject()) stale_ = true;
}

void StepWorld::Rest(btRigidBody& body) {
    body.forceActivationState(ISLAND_SLEEPING);
    stale_ = true;
}

void StepWorld::Unrest(btRigidBody& body) {
    body.forceActivationState(DISABLE_DEACTIVATION);
    stale_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    // A fixed body joins at the end of the object array, asleep: no walk changes.
    if (!body->isStaticObject()) stale_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (!body->isStaticObject()) stale_ = true;
}

void StepWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    // The array's last object takes the place of the one removed.
    std::erase(wokenFixed_, body);
    stale_ = true;
}

void StepWorld::Refresh() {
    if (!stale_) return;
    stale_ = false;
    movers_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!RestingKinematic(*body)) movers_.push_back(body);
    }
    inArrayOrder_ = movers_;
    inArrayOrder_.insert(inArrayOrder_.end(), wokenFixed_.begin(), wokenFixed_.end());
    std::sort(inArrayOrder_.begin(), inArrayOrder_.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    dynamics_.clear();
    for (btRigidBody* body : inArrayOrder_)
        if (!body->isStaticOrKinematicObject()) dynamics_.push_back(body);
}

int StepWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    // Bodies neither come nor go inside a step, nor does a resting one wake.
    Refresh();
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

void StepWorld::saveKinematicState(btScalar timeStep) {
    if (walkEverything_) return btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    for (btRigidBody* body : movers_)
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
            body->saveKinematicState(timeStep);
}

void StepWorld::applyGravity() {
    if (walkEverything_) return btDiscreteDynamicsWorld::applyGravity();
    for (btRigidBody* body : movers_)
        if (body->isActive()) body->applyGravity();
}

void StepWorld::updateAabbs() {
    if (walkEverything_ || m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
    for (btRigidBody* body : inArrayOrder_)
        if (body->isActive()) updateSingleAabb(body);
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
    if (walkEverything_) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    releasePredictiveContacts();
    if (!movers_.empty()) createPredictiveContactsInternal(movers_.data(), static_cast<int>(movers_.size()), timeStep);
}

void StepWorld::integrateTransforms(btScalar timeStep) {
    // The speculative restitution pass walks the predictive manifolds as well.
    if (walkEverything_ || m_applySpeculativeContactRestitution)
        return btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    if (!movers_.empty()) integrateTransformsInternal(movers_.data(), static_cast<int>(movers_.size()), timeStep);
}

void StepWorld::updateActivationState(btScalar timeStep) {
    // With sleep switched off Bullet wakes every sleeping body here, resting
    // kinematic ones too.
    if (walkEverything_ || gDisableDeactivation || gDeactivationTime == btScalar(0)) {
        btDiscreteDynamicsWorld::updateActivationState(timeStep);
        stale_ = true;
        return;
    }
    for (btRigidBody* body : movers_) {
        body->updateDeactivation(timeStep);
        if (body->wantsSleeping()) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

void StepWorld::synchronizeMotionStates() {
    if (walkEverything_ || m_synchronizeAllMotionStates) return btDiscreteDynamicsWorld::synchronizeMotionStates();
    for (btRigidBody* body : movers_)
        if (body->isActive()) synchronizeSingleMotionState(body);
}

void StepWorld::clearForces() {
    // A resting kinematic body holds no forces: gravity and pushes go to
    // dynamic bodies only.
    if (walkEverything_) return btDiscreteDynamicsWorld::clearForces();
    for (btRigidBody* body : movers_) body->clearForces();
}

} // namespace eng::physics_internal
