// Scene data names for colliders, rigid bodies and joints.
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

ENG_LINK_ANCHOR(Physics)

namespace eng {

namespace {

// Fields declared on the base classes: named with their type, since a member
// of the base does not deduce as a member of T.
template <class T>
void ColliderFields(TypeBuilder<T>& type) {
    type.template Field<bool>("isTrigger", &T::isTrigger)
        .template Field<glm::vec3>("center", &T::center)
        .template Field<float>("friction", &T::friction)
        .template Field<float>("bounciness", &T::bounciness);
}

template <class T>
void JointFields(TypeBuilder<T>& type) {
    type.template Field<Handle<Rigidbody>>("connectedBody", &T::connectedBody)
        .template Field<glm::vec3>("anchor", &T::anchor)
        .template Field<glm::vec3>("axis", &T::axis);
}

} // namespace

// Physics components are no behaviours: the order only matters for those.
ENG_REGISTER_COMPONENT(BoxCollider, 0) {
    ColliderFields(type);
    type.Field("size", &BoxCollider::size);
}

ENG_REGISTER_COMPONENT(SphereCollider, 0) {
    ColliderFields(type);
    type.Field("radius", &SphereCollider::radius);
}

ENG_REGISTER_COMPONENT(CapsuleCollider, 0) {
    ColliderFields(type);
    type.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

ENG_REGISTER_COMPONENT(Rigidbody, 0) {
    type.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("sleepSpeed", &Rigidbody::sleepSpeed)
        .Field("sleepSpin", &Rigidbody::sleepSpin)
        .Field("sleepSeconds", &Rigidbody::sleepSeconds)
        .Field("continuous", &Rigidbody::continuous)
        .Field("hitsMovingBodies", &Rigidbody::hitsMovingBodies);
}

ENG_REGISTER_COMPONENT(HingeJoint, 0) {
    JointFields(type);
    type.Field("lowerLimit", &HingeJoint::lowerLimit).Field("upperLimit", &HingeJoint::upperLimit);
}

ENG_REGISTER_COMPONENT(ConeTwistJoint, 0) {
    JointFields(type);
    type.Field("swingAxis", &ConeTwistJoint::swingAxis)
        .Field("swingSpan1", &ConeTwistJoint::swingSpan1)
        .Field("swingSpan2", &ConeTwistJoint::swingSpan2)
        .Field("twistSpan", &ConeTwistJoint::twistSpan);
}

} // namespace eng
