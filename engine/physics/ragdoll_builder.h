#pragma once
// A ragdoll as scene objects: one object per body, each with a Rigidbody, its
// collider (box, sphere or capsule) and, for every body but the first, the
// joint to its parent body. The objects nest the way the joints chain (pelvis
// → torso → head, torso → upper arm → lower arm, pelvis → upper leg → lower
// leg), so the hierarchy can be animated like a skeleton, copied like any
// object, or written to a template.
//
// Build it under an inactive parent and activate it later: its bodies join
// the physics with the poses their transforms have at that moment.
#include "engine/physics/ragdoll.h"

namespace eng {

class Object;
class World;

// The layout's root space is the parent's space (or the world's without a
// parent). Every body takes the parent's layer. Returns the first body's
// object (the pelvis of HumanoidRagdoll); a joint whose bodies are out of
// range, or that would make a body its own ancestor, is skipped.
Object* BuildRagdoll(World& world, Object* parent, const RagdollDesc& desc);

} // namespace eng
