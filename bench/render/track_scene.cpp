/*
 * Lays out a straight obstacle track along +Z as a flat list of draw items. The meshes are created
 * on the given renderer first, then one 20-metre pattern is repeated for each segment, with a
 * matrix placing each item. A seeded random generator varies only the hazards and the roadside
 * scenery. BuildTrackWorld runs the same code against a recording renderer and tells coins from
 * other items by their emissive colour, so that colour matters beyond looks.
 */
#include "bench/render/track_scene.h"

#include "engine/render/mesh_gen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <random>

namespace eng::bench {
namespace {

DrawItem Place(MeshId mesh, glm::vec3 at, glm::vec4 color, float yawDegrees = 0.0f, glm::vec3 scale = glm::vec3(1)) {
    DrawItem d;
    d.mesh = mesh;
    // Read from right to left: the mesh is scaled, then turned about Y, then moved, so yaw and
    // scale act about the mesh's own origin and do not shift its position.
    d.model = glm::translate(glm::mat4(1.0f), at) *
              glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
              glm::scale(glm::mat4(1.0f), scale);
    d.material.color = color;
    return d;
}

} // namespace

TrackScene BuildTrackScene(Renderer& r, int segments) {
    std::vector<MeshId> meshes;
    auto add = [&](const MeshData& m) {
        meshes.push_back(r.CreateMesh(m));
        return meshes.back();
    };
    // Low-poly shapes as the game's templates use them.
    MeshId tile = add(MakeBox({2.0f, 0.4f, 2.0f}));
    MeshId edge = add(MakeBox({0.3f, 0.5f, 2.0f}));
    MeshId post = add(MakeCylinder(8, 0.12f, 1.0f));
    MeshId coin = add(MakeCylinder(12, 0.35f, 0.08f));
    MeshId cube = add(MakeBox());
    MeshId domino = add(MakeBox({0.6f, 1.2f, 0.2f}));
    MeshId gem = add(MakeSphere(1, 0.3f));
    MeshId cone = add(MakeCone(8, 0.5f, 1.2f));
    MeshId ramp = add(MakeWedge({2.0f, 0.6f, 2.0f}));
    MeshId capsule = add(MakeCapsule(8, 2, 0.25f, 1.0f));
    // Variants of the same kinds, as separate templates of a real level would bring.
    std::vector<MeshId> props;
    // i % 4 picks the shape and i itself varies one argument, so no two props are alike: the
    // cylinders at i = 1, 5, 9, 13 and 17 get 6, 7, 8, 9 and 10.
    for (int i = 0; i < 20; ++i) {
        switch (i % 4) {
            case 0: props.push_back(add(MakeBox({0.5f + 0.1f * float(i), 0.5f, 0.5f}))); break;
            case 1: props.push_back(add(MakeCylinder(6 + i / 4, 0.3f, 0.8f))); break;
            case 2: props.push_back(add(MakeRoundedBox({0.8f, 0.4f + 0.05f * float(i), 0.8f}, 0.1f, 1))); break;
            case 3: props.push_back(add(MakeCone(5 + i / 4, 0.4f, 1.0f))); break;
        }
    }

    TrackScene s;
    // Ten named shapes and 20 props make 30.
    s.distinctMeshes = int(meshes.size());
    // The constant seed repeats the same draws on each run. An extra draw anywhere in the loop
    // shifts the values of all later ones and so changes the track.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec4 tileA{0.96f, 0.92f, 0.85f, 1}, tileB{0.85f, 0.90f, 0.98f, 1}, rail{1.0f, 0.55f, 0.35f, 1};
    const glm::vec4 gold{1.0f, 0.80f, 0.20f, 1};
    const float segmentLength = 20.0f;
    // One segment adds 99 items: 50 tiles and rails, 10 posts, 15 coins, 10 dominos, 5 cubes, 4
    // single shapes, 3 props and 2 panels. The default 31 segments give 3,069.
    for (int seg = 0; seg < segments; ++seg) {
        float z0 = float(seg) * segmentLength;
        // Ground: three lanes of tiles, with a rail each side. Nothing lies
        // under the floor, so, as in the game's track templates, it casts no shadow.
        for (int row = 0; row < 10; ++row) {
            float z = z0 + float(row) * 2.0f + 1.0f;
            for (int lane = -1; lane <= 1; ++lane) {
                // A checkerboard: row 0 is A, B, A across the lanes and row 1 is B, A, B. Ten rows
                // is an even number, so the pattern carries on unbroken into the next segment.
                s.items.push_back(Place(tile, {float(lane) * 2.0f, -0.2f, z}, ((row + lane) & 1) ? tileA : tileB));
                s.items.back().castShadow = false;
            }
            s.items.push_back(Place(edge, {-3.15f, 0.05f, z}, rail));
            s.items.push_back(Place(edge, {3.15f, 0.05f, z}, rail));
            if (row % 2 == 0) {
                s.items.push_back(Place(post, {-3.15f, 0.8f, z}, {1, 1, 1, 1}));
                s.items.push_back(Place(post, {3.15f, 0.8f, z}, {1, 1, 1, 1}));
            }
        }
        // A line of coins: unlit gold with a glow, as the game draws them.
        for (int i = 0; i < 15; ++i) {
            DrawItem c = Place(coin, {std::sin(float(i) * 0.4f) * 1.5f, 0.8f, z0 + 1.2f * float(i)}, gold, 0.0f);
            // Multiplying on the right tilts the coin in its own space, before the translation
            // from Place, so it stays where it was put.
            c.model = glm::rotate(c.model, glm::radians(90.0f), glm::vec3(1, 0, 0));
            // The red part must stay above zero, as BuildTrackWorld finds the coins by it.
            c.material.emissive = {0.25f, 0.18f, 0.0f};
            s.items.push_back(c);
        }
        // Dominos standing in a row.
        for (int i = 0; i < 10; ++i) {
            s.items.push_back(Place(domino, {-1.5f + 0.33f * float(i), 0.6f, z0 + 12.0f}, {1, 1, 1, 1}, 10.0f * float(i)));
        }
        // Hazards and pickups.
        for (int i = 0; i < 5; ++i) {
            glm::vec4 c{0.3f + 0.7f * unit(rng), 0.3f + 0.5f * unit(rng), 0.4f + 0.6f * unit(rng), 1};
            s.items.push_back(Place(cube, {-2.0f + 0.8f * float(i), 0.5f, z0 + 6.0f}, c, 45.0f * unit(rng)));
        }
        s.items.push_back(Place(gem, {0, 1.2f, z0 + 9.0f}, {0.3f, 0.9f, 1.0f, 1}));
        s.items.push_back(Place(cone, {2.0f, 0.6f, z0 + 15.0f}, {1.0f, 0.4f, 0.2f, 1}));
        s.items.push_back(Place(ramp, {0, 0.3f, z0 + 18.0f}, {0.5f, 0.8f, 0.4f, 1}));
        s.items.push_back(Place(capsule, {-2.0f, 0.5f, z0 + 15.0f}, {0.9f, 0.3f, 0.6f, 1}));
        // Scenery off the track.
        for (int i = 0; i < 3; ++i) {
            // Rounding can make a float draw come out as 1.0, which would give index 20; the
            // modulo wraps that to 0.
            MeshId p = props[size_t(unit(rng) * float(props.size())) % props.size()];
            float side = (i & 1) ? 1.0f : -1.0f;
            s.items.push_back(Place(p, {side * (5.0f + 4.0f * unit(rng)), 0.4f, z0 + 5.0f * float(i)},
                                    {0.4f + 0.4f * unit(rng), 0.7f, 0.5f, 1}, 360.0f * unit(rng), glm::vec3(1.5f)));
        }
        // A few see-through panels for the sorted pass.
        for (int i = 0; i < 2; ++i) {
            s.items.push_back(Place(cube, {-1.0f + 2.0f * float(i), 1.0f, z0 + 3.0f}, {0.6f, 0.9f, 1.0f, 0.45f}, 0.0f,
                                    {1.5f, 1.5f, 0.1f}));
        }
    }
    s.length = float(segments) * segmentLength;
    return s;
}

CameraView RunnerCamera(float d) {
    CameraView c;
    // At d = 10 the camera is at z = 2. The offset and the 25 degrees equal those of the rig in
    // the scene benchmark.
    c.position = {0.0f, 6.0f, d - 8.0f};
    c.rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
    return c;
}

} // namespace eng::bench
