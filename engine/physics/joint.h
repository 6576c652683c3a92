#pragma once
// Joints between the dynamic body of this object and connectedBody's (both
// must be dynamic; a kinematic side leaves the joint unmade).
//
// A joint is made once both bodies are in the physics world (at the next
// physics step or query after they join) and starts at rest in the pose of
// that moment: anchor and axes are given in this object's space and both
// bodies are fixed to the same frame there. The two bodies no longer collide
// with each other. A joint whose body leaves (its collider switched off, its
// Rigidbody rebuilt) is made again when the body is back. Angles are degrees.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/joint_desc.h"
#include "engine/physics/physics_ids.h"

namespace eng {

class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    Handle<Rigidbody> connectedBody; // empty: no joint (joints to the world are not supported)
    glm::vec3 anchor{0.0f};          // this object's space
    glm::vec3 axis{1.0f, 0.0f, 0.0f};

    // Null while the joint is not in the physics world.
    JointId physicsId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // self and connected are the frames in each body's object space.
    virtual JointId Make(PhysicsWorld& world, ColliderId self, ColliderId connected, const JointFrame& selfFrame,
                         const JointFrame& connectedFrame) const = 0;
    // The joint's frame in this object's space, unscaled.
    virtual JointFrame LocalFrame(glm::vec3 scaledAnchor) const = 0;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    JointId id_;
};

// Turns about `axis`. The angle is how far this body has turned relative to
// connectedBody about the axis (right-handed), zero at creation.
class HingeJoint : public Joint {
public:
    float lowerLimit = -180.0f;
    float upperLimit = 180.0f;

protected:
    JointId Make(PhysicsWorld& world, ColliderId self, ColliderId connected, const JointFrame& selfFrame,
                 const JointFrame& connectedFrame) const override;
    JointFrame LocalFrame(glm::vec3 scaledAnchor) const override;
};

// Twists about `axis` by up to twistSpan either way; the axis swings within
// an elliptic cone, by swingSpan1 about swingAxis and by swingSpan2 about the
// axis perpendicular to both.
class ConeTwistJoint : public Joint {
public:
    glm::vec3 swingAxis{0.0f, 0.0f, 1.0f};
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 45.0f;

protected:
    JointId Make(PhysicsWorld& world, ColliderId self, ColliderId connected, const JointFrame& selfFrame,
                 const JointFrame& connectedFrame) const override;
    JointFrame LocalFrame(glm::vec3 scaledAnchor) const override;
};

} // namespace eng
