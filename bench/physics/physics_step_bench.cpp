// Cost of one physics step on a level-sized track, and of the runner's queries.
//
// The track: 31 segments of 65 static boxes (2,015) laid along +Z over about
// 600 units, 200 static triggers on it (half lying on the floor like fire and
// ice paths, half floating like coins), and one kinematic runner capsule that
// sweeps along the track through the triggers, swerving side to side. First
// straight on the physics world, then as scene objects through the components.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace eng;

constexpr int kSegments = 31;
constexpr float kSegmentLength = 19.5f;
constexpr float kTrackLength = kSegments * kSegmentLength;
constexpr int kTriggers = 200;

struct Track {
    PhysicsWorld world;
    ColliderId runner;
    int colliders = 0;

    Track() {
        ColliderDesc tile;
        tile.size = glm::vec3(1.4f, 1.0f, 1.4f);
        tile.layer = kGroundLayer;
        for (int s = 0; s < kSegments; ++s) {
            // 13 rows of 5 tiles per segment.
            for (int row = 0; row < 13; ++row) {
                for (int col = 0; col < 5; ++col) {
                    const glm::vec3 p(-3.0f + 1.5f * col, -0.5f, s * kSegmentLength + 1.5f * row);
                    world.Add(tile, p);
                    ++colliders;
                }
            }
        }
        for (int i = 0; i < kTriggers; ++i) {
            const float z = 2.0f + i * (kTrackLength - 4.0f) / kTriggers;
            const float x = -2.0f + 2.0f * (i % 3);
            ColliderDesc trigger;
            trigger.isTrigger = true;
            trigger.userData = 1000 + i;
            if (i % 2 == 0) {
                trigger.shape = ColliderShape::Box;
                trigger.size = glm::vec3(1.4f, 0.2f, 1.4f);
                world.Add(trigger, glm::vec3(x, 0.05f, z)); // overlaps the floor
            } else {
                trigger.shape = ColliderShape::Sphere;
                trigger.radius = 0.4f;
                world.Add(trigger, glm::vec3(x, 1.0f, z));
            }
            ++colliders;
        }
        ColliderDesc capsule;
        capsule.shape = ColliderShape::Capsule;
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = glm::vec3(0, 0.9f, 0);
        capsule.bodyType = BodyType::Kinematic;
        capsule.userData = 1;
        runner = world.Add(capsule, glm::vec3(0, 0, 0));
        ++colliders;
        // Settle the broadphase and the contacts of the resting triggers.
        for (int i = 0; i < 10; ++i) world.Step(0.02f);
    }

    glm::vec3 RunnerAt(int64_t step) const {
        const float z = std::fmod(0.18f * static_cast<float>(step), kTrackLength); // 9 units per second
        return glm::vec3(2.2f * std::sin(0.05f * static_cast<float>(step)), 0.0f, z);
    }
};

void BM_TrackStep(benchmark::State& state) {
    Track track;
    int64_t step = 0;
    size_t events = 0;
    for (auto _ : state) {
        track.world.SetPose(track.runner, track.RunnerAt(step++), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
        events += track.world.Step(0.02f).size();
    }
    state.counters["colliders"] = track.colliders;
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(step));
}
BENCHMARK(BM_TrackStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The runner's per-step checks: ground sphere and the endless floor ray.
void BM_TrackQueries(benchmark::State& state) {
    Track track;
    int64_t step = 0;
    int grounded = 0;
    for (auto _ : state) {
        const glm::vec3 p = track.RunnerAt(step++);
        grounded += track.world.CheckSphere(p, 0.4f, LayerBit(kGroundLayer));
        const auto hit = track.world.Raycast(p + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0),
                                             std::numeric_limits<float>::infinity(), LayerBit(kGroundLayer));
        grounded += hit.has_value();
        benchmark::DoNotOptimize(grounded);
    }
}
BENCHMARK(BM_TrackQueries)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The track with the game-over ragdoll tumbling on it (re-spawned every two
// simulated seconds so that it stays awake).
void BM_TrackStepWithRagdoll(benchmark::State& state) {
    Track track;
    const RagdollDesc desc = HumanoidRagdoll();
    Ragdoll ragdoll;
    int64_t step = 0;
    for (auto _ : state) {
        if (step % 100 == 0) {
            state.PauseTiming();
            RemoveRagdoll(track.world, ragdoll);
            ragdoll = SpawnRagdoll(track.world, desc, glm::vec3(0, 0.3f, 50.0f),
                                   glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
            state.ResumeTiming();
        }
        ++step;
        track.world.Step(0.02f);
    }
}
BENCHMARK(BM_TrackStepWithRagdoll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- the same track as scene objects ------------------------------------

// What the game's contact handlers cost at least: a call and a branch.
struct Counter : Behaviour {
    int contacts = 0;
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerStay(Collider&) override { ++contacts; }
    void OnTriggerExit(Collider&) override { ++contacts; }
};

// Segments as parents of their tiles and props, a runner rig carrying the
// Player (kinematic body, capsule collider, a counting behaviour).
struct SceneTrack {
    World world;
    PhysicsSystem physics{world};
    Object* rig = nullptr;
    Counter* player = nullptr;

    SceneTrack() {
        for (int s = 0; s < kSegments; ++s) {
            Object* segment = world.CreateObject("Segment");
            segment->transform().SetPosition(glm::vec3(0, 0, s * kSegmentLength));
            for (int row = 0; row < 13; ++row) {
                for (int col = 0; col < 5; ++col) {
                    Object* tile = world.CreateObject("Cube", segment);
                    tile->SetLayer(kGroundLayer);
                    tile->transform().SetLocalPosition(glm::vec3(-3.0f + 1.5f * col, -0.5f, 1.5f * row));
                    tile->AddComponent<BoxCollider>().size = glm::vec3(1.4f, 1.0f, 1.4f);
                }
            }
        }
        for (int i = 0; i < kTriggers; ++i) {
            const float z = 2.0f + i * (kTrackLength - 4.0f) / kTriggers;
            const float x = -2.0f + 2.0f * (i % 3);
            Object* prop = world.CreateObject(i % 2 == 0 ? "FirePath" : "Money");
            if (i % 2 == 0) {
                prop->transform().SetPosition(glm::vec3(x, 0.05f, z));
                auto& box = prop->AddComponent<BoxCollider>();
                box.size = glm::vec3(1.4f, 0.2f, 1.4f);
                box.isTrigger = true;
            } else {
                prop->transform().SetPosition(glm::vec3(x, 1.0f, z));
                auto& sphere = prop->AddComponent<SphereCollider>();
                sphere.radius = 0.4f;
                sphere.isTrigger = true;
            }
            prop->AddComponent<Counter>();
        }
        rig = world.CreateObject("Rig");
        Object* p = world.CreateObject("Player", rig);
        p->AddComponent<Rigidbody>().isKinematic = true;
        auto& capsule = p->AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = glm::vec3(0, 0.9f, 0);
        player = &p->AddComponent<Counter>();
        for (int i = 0; i < 10; ++i) physics.PhysicsStep(0.02f);
    }

    void MoveRunner(int64_t step) {
        const float z = std::fmod(0.18f * static_cast<float>(step), kTrackLength);
        rig->transform().SetPosition(glm::vec3(0, 0, z));
        rig->GetChild(0)->transform().SetLocalPosition(glm::vec3(2.2f * std::sin(0.05f * static_cast<float>(step)), 0, 0));
    }
};

// One physics step as the frame loop runs it: sync (2,216 change stamps and
// layers read, the runner pushed), the Bullet step, write-back and delivery.
void BM_SceneTrackStep(benchmark::State& state) {
    SceneTrack track;
    int64_t step = 0;
    for (auto _ : state) {
        track.MoveRunner(step++);
        track.physics.PhysicsStep(0.02f);
    }
    state.counters["colliders"] = track.physics.colliderCount();
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(track.player->contacts) / static_cast<double>(step));
}
BENCHMARK(BM_SceneTrackStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The runner's two checks through the scene API: each query syncs first.
void BM_SceneTrackQueries(benchmark::State& state) {
    SceneTrack track;
    int64_t step = 0;
    int grounded = 0;
    for (auto _ : state) {
        track.MoveRunner(step++);
        const glm::vec3 p = track.rig->GetChild(0)->transform().position();
        grounded += Physics::CheckSphere(track.world, p, 0.4f, LayerBit(kGroundLayer));
        grounded += Physics::Raycast(track.world, p + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0),
                                     std::numeric_limits<float>::infinity(), LayerBit(kGroundLayer));
        benchmark::DoNotOptimize(grounded);
    }
}
BENCHMARK(BM_SceneTrackQueries)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
