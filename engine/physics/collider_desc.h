#pragma once
// What a collider is, in plain terms: no scene object, no Bullet type.
#include <glm/vec3.hpp>
#include <cstdint>

namespace eng {

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

// Static: never moves by itself; moving it with SetPose is allowed but meant to
// be rare. Kinematic: moved only by SetPose, pushes dynamic bodies with the
// velocity implied by its pose changes. Dynamic: moved by the simulation.
enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};  // in the object's space, scaled with the object
    glm::vec3 size{1.0f};    // box: full size
    float radius = 0.5f;     // sphere, capsule
    float height = 2.0f;     // capsule: full height along local Y, caps included
    bool isTrigger = false;
    int layer = 0;           // 0..31, see layers.h
    BodyType bodyType = BodyType::Static;
    float mass = 1.0f;       // dynamic only
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;   // dynamic only, fraction of velocity lost per second
    float angularDamping = 0.05f;
    bool useGravity = true;  // dynamic only
    // Dynamic only: a body slower than sleepSpeed (world units per second)
    // and sleepSpin (radians per second) for sleepSeconds falls asleep with
    // whatever it rests on, until something wakes it. The defaults are
    // Bullet's own; sleepSeconds above 2 counts as 2, below 0 as 0.
    float sleepSpeed = 0.8f;
    float sleepSpin = 1.0f;
    float sleepSeconds = 2.0f;
    // Dynamic only: swept each step so a fast body cannot pass through a
    // thin floor between two steps. Slow light bits over a thick floor do
    // without (the sweep and its predicted contacts are most of their step).
    bool continuous = true;
    // Dynamic only: off, the body passes through other moving bodies and
    // rests only on what static or kinematic colliders hold (a burst of
    // confetti whose bits would otherwise pile on one another).
    bool hitsMovingBodies = true;
    uint64_t userData = 0;   // handed back in contacts and query hits
    // Whether anyone may hear its trigger contacts. A pair of two colliders
    // nobody hears (a spinning pickup's trigger over a floor tile) is never
    // tested: its contacts would go to no one.
    bool listening = true;
};

} // namespace eng
