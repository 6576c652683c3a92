#pragma once
// The physics of a test scene: the world's physics system and a few builders
// for floors and trigger volumes.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace pip::test {

// Installs the world's physics system. Kept out of line: the physics system's
// header and the animator's both declare an eng::Joint, so no test file may
// include the two together.
void InstallPhysics(eng::World& world);

struct PhysicsScene {
    eng::World& world;

    explicit PhysicsScene(eng::World& w) : world(w) { InstallPhysics(w); }

    // A solid box on `layer`, its shape set before it joins the physics world.
    eng::Object* Box(const std::string& name, glm::vec3 centre, glm::vec3 size, int layer) {
        eng::Object* o = world.CreateObject(name);
        o->SetActive(false);
        o->SetLayer(layer);
        o->transform().SetPosition(centre);
        o->AddComponent<eng::BoxCollider>().size = size;
        o->SetActive(true);
        return o;
    }

    eng::Collider* Trigger(eng::Object* o, float radius) {
        return Join<eng::SphereCollider>(o, [radius](eng::SphereCollider& c) { c.radius = radius; });
    }

    eng::Collider* TriggerBox(eng::Object* o, glm::vec3 size) {
        return Join<eng::BoxCollider>(o, [size](eng::BoxCollider& c) { c.size = size; });
    }

private:
    // Switched off while it is shaped: a collider reads its shape when it joins.
    template <class C, class F>
    eng::Collider* Join(eng::Object* o, F shape) {
        C& c = o->AddComponent<C>();
        c.SetEnabled(false);
        c.isTrigger = true;
        shape(c);
        c.SetEnabled(true);
        return &c;
    }
};

} // namespace pip::test
