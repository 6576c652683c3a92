#pragma once
// A world with a physics system, objects with colliders made in one line, and
// a behaviour that writes down every trigger contact it is handed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/frame_loop.h"

namespace eng::test {

// "Enter Other", "Stay Other", "Exit Other", each with the physics step it came in.
struct ContactLog : Behaviour {
    std::vector<std::pair<int, std::string>> lines;
    std::function<void(Collider& other)> onEnter;
    int* step = nullptr;
    std::vector<std::string>* sequence = nullptr; // every log of a scene, in delivery order

    void Note(const char* what, Collider& other) {
        lines.emplace_back(step ? *step : -1, std::string(what) + " " + other.object().name());
        if (sequence)
            sequence->push_back(std::to_string(lines.back().first) + " " + object().name() + " " + lines.back().second);
    }
    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

    // One letter per step from `from` to `to` for contacts with `other`:
    // B(egin), S(tay), E(nd), '.' none, '!' more than one.
    std::string Track(const std::string& other, int from, int to) const {
        std::string track(static_cast<size_t>(to - from), '.');
        for (const auto& [at, line] : lines) {
            const size_t space = line.find(' ');
            if (line.substr(space + 1) != other || at < from || at >= to) continue;
            char& c = track[static_cast<size_t>(at - from)];
            c = c != '.' ? '!' : line[0] == 'E' && line[1] == 'n' ? 'B' : line[0] == 'S' ? 'S' : 'E';
        }
        return track;
    }
};

struct PhysicsScene {
    World world;
    PhysicsSystem* physics = PhysicsSystem::Install(world);
    int step = 0; // physics steps run so far

    PhysicsScene() { world.time.fixedDeltaTime = 0.02f; }

    template <class C = BoxCollider>
    C& Add(const char* name, glm::vec3 position, int layer = 0, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        return o->AddComponent<C>();
    }
    BoxCollider& Box(const char* name, glm::vec3 position, glm::vec3 size, int layer = 0, bool trigger = false) {
        BoxCollider& box = Add<BoxCollider>(name, position, layer);
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    ContactLog& Log(Object& o) {
        ContactLog& log = o.AddComponent<ContactLog>();
        log.step = &step;
        return log;
    }
    // Frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            RunFrame(world, world.time.fixedDeltaTime);
            ++step;
        }
    }
};

} // namespace eng::test
