#include "engine/render/camera_math.h"
#include "engine/render/draw_batcher.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <set>

namespace eng {
namespace {

DrawItem Item(MeshId mesh, glm::vec3 at, glm::vec4 color = glm::vec4(1), bool castShadow = true) {
    DrawItem d;
    d.mesh = mesh;
    d.model = glm::translate(glm::mat4(1.0f), at);
    d.material.color = color;
    d.castShadow = castShadow;
    return d;
}

BatchInput LookAlongZ(bool shadows = false) {
    CameraView cam;
    BatchInput in;
    in.viewProj = ViewProjection(cam, 0.5625f);
    in.cameraPosition = cam.position;
    in.cameraForward = {0, 0, 1};
    in.shadows = shadows;
    // A generous box for the light: everything near the track casts.
    in.lightViewProj = glm::ortho(-200.0f, 200.0f, -200.0f, 200.0f, -200.0f, 200.0f);
    return in;
}

// The opaque draws as (mesh, one of the batch's build flags, instances), in
// the order they are drawn, against the order expected.
struct Drawn {
    MeshId mesh;
    bool flag;
    uint32_t count;
};

void ExpectOpaque(const DrawBatcher& b, bool DrawBatch::*flag, const std::vector<Drawn>& expected) {
    ASSERT_EQ(b.Opaque().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const DrawBatch& d = b.Opaque()[i];
        EXPECT_EQ(d.mesh, expected[i].mesh) << i;
        EXPECT_EQ(d.*flag, expected[i].flag) << i;
        EXPECT_EQ(d.instanceCount, expected[i].count) << i;
    }
}

std::vector<MeshBounds> UnitBounds(int meshes) {
    std::vector<MeshBounds> b(size_t(meshes) + 1);
    b[0].radius = -1.0f;
    for (int i = 1; i <= meshes; ++i) b[size_t(i)] = {glm::vec3(0), 0.9f};
    return b;
}

TEST(DrawBatcher, OpaqueItemsGroupByMeshWhateverTheirColours) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 3000; ++i) {
        glm::vec4 color(float(i % 7) / 7.0f, 0.5f, 1.0f, 1.0f);
        // x encodes the mesh so the check below can tell which item an instance came from.
        items.push_back(Item(MeshId(1 + i % 30), {float(i % 30 - 15) * 0.1f, 0, 5.0f + float(i / 30)}, color));
        items.back().material.lit = (i % 3) != 0;
    }
    DrawBatcher b;
    auto bounds = UnitBounds(30);
    b.Build(items, LookAlongZ(), bounds);

    ASSERT_EQ(b.Opaque().size(), 30u);
    std::set<MeshId> meshes;
    uint32_t total = 0;
    for (const DrawBatch& batch : b.Opaque()) {
        meshes.insert(batch.mesh);
        total += batch.instanceCount;
        // Every instance in the batch is an item of that mesh, with its own colour and lit flag.
        for (uint32_t k = 0; k < batch.instanceCount; ++k) {
            const InstanceData& inst = b.Instances()[batch.firstInstance + k];
            EXPECT_EQ(MeshId(1 + std::lround(inst.model[3].x * 10.0f + 15.0f)), batch.mesh);
        }
    }
    EXPECT_EQ(meshes.size(), 30u);
    EXPECT_EQ(total, 3000u);
    EXPECT_EQ(b.VisibleCount(), 3000u);
    EXPECT_TRUE(b.Transparent().empty());
    EXPECT_TRUE(b.Shadow().empty()); // shadows were off

    // Instance payload: the first item is mesh 1, colour (0, .5, 1), unlit.
    const InstanceData& first = b.Instances()[b.Opaque()[0].firstInstance];
    EXPECT_EQ(b.Opaque()[0].mesh, 1u);
    EXPECT_EQ(first.color, glm::vec4(0, 0.5f, 1, 1));
    EXPECT_EQ(first.emissiveLit.a, 0.0f);
}

TEST(DrawBatcher, TransparentItemsGoFarToNearAndOnlyNeighboursShareADraw) {
    std::vector<DrawItem> items = {
        Item(1, {0, 0, 10}, {1, 0, 0, 0.5f}), Item(2, {0, 0, 30}, {0, 1, 0, 0.5f}),
        Item(1, {0, 0, 20}, {0, 0, 1, 0.5f}), Item(1, {0, 0, 25}, {1, 1, 0, 0.5f}),
        Item(1, {0, 0, 15}, {1, 1, 1, 1.0f}), // opaque
        Item(2, {0, 0, 12}, {1, 0, 1, 0.0f}), // fully transparent: nothing to draw
    };
    DrawBatcher b;
    auto bounds = UnitBounds(2);
    b.Build(items, LookAlongZ(), bounds);

    std::vector<float> depths;
    for (const DrawBatch& batch : b.Transparent()) {
        for (uint32_t k = 0; k < batch.instanceCount; ++k) depths.push_back(b.Instances()[batch.firstInstance + k].model[3].z);
    }
    EXPECT_EQ(depths, (std::vector<float>{30, 25, 20, 10}));
    // 30 (mesh 2) | 25, 20, 10 (mesh 1): merging across the mesh-2 item would break the order.
    ASSERT_EQ(b.Transparent().size(), 2u);
    EXPECT_EQ(b.Transparent()[1].instanceCount, 3u);
    EXPECT_EQ(b.Opaque().size(), 1u);
}

TEST(DrawBatcher, CullsOutsideTheViewAndTheDrawDistanceAndDropsUnknownMeshes) {
    std::vector<DrawItem> items = {
        Item(1, {0, 0, 10}),    // ahead: drawn
        Item(1, {0, 0, -10}),   // behind the camera
        Item(1, {500, 0, 10}),  // far off to the side
        Item(1, {0, 0, 0.5f}),  // straddles the near plane: its sphere still reaches into view
        Item(1, {0, 0, 100.5f}),// past the draw distance, but its sphere reaches back inside it
        Item(1, {0, 0, 101.5f}),// wholly past the draw distance
        Item(7, {0, 0, 10}),    // no such mesh
        Item(0, {0, 0, 10}),    // no mesh at all
    };
    DrawBatcher b;
    auto bounds = UnitBounds(1);
    BatchInput in = LookAlongZ();
    in.drawDistance = 100.0f;
    b.Build(items, in, bounds);
    ASSERT_EQ(b.Opaque().size(), 1u);
    EXPECT_EQ(b.VisibleCount(), 3u);
    // Near to far inside the batch, so nearer items hide what lies behind before it is shaded.
    std::vector<float> depths;
    for (uint32_t k = 0; k < b.Opaque()[0].instanceCount; ++k) depths.push_back(b.Instances()[k].model[3].z);
    EXPECT_EQ(depths, (std::vector<float>{0.5f, 10.0f, 100.5f}));
    // Without a limit the far one is drawn as well.
    in.drawDistance = 0.0f;
    b.Build(items, in, bounds);
    EXPECT_EQ(b.VisibleCount(), 4u);
}

TEST(DrawBatcher, ShadowCastersAreTheOpaqueItemsThatCastInsideTheLightBox) {
    std::vector<DrawItem> items = {
        Item(1, {0, 0, 10}),
        Item(1, {0, 0, -10}),                // behind the camera, but its shadow may fall into view
        Item(1, {0, 0, 12}, glm::vec4(1), false),
        Item(1, {0, 0, 14}, {1, 1, 1, 0.5f}), // transparent: no shadow
        Item(1, {900, 0, 0}),                 // outside the light box
    };
    DrawBatcher b;
    auto bounds = UnitBounds(1);
    b.Build(items, LookAlongZ(true), bounds);
    ASSERT_EQ(b.Shadow().size(), 1u);
    EXPECT_EQ(b.Shadow()[0].instanceCount, 2u);
    EXPECT_EQ(b.ShadowCasterCount(), 2u);
    std::set<float> zs;
    for (uint32_t k = 0; k < 2; ++k) zs.insert(b.Instances()[b.Shadow()[0].firstInstance + k].model[3].z);
    EXPECT_EQ(zs, (std::set<float>{10, -10}));
}

// Mesh 1 with two coarser levels (2 below 40 pixels, 3 below 12), as the
// primitives chain theirs, and mesh 4 standing alone.
std::vector<MeshBounds> LevelledBounds() {
    std::vector<MeshBounds> b = UnitBounds(4);
    for (auto& m : b) m.radius = m.radius < 0.0f ? m.radius : 0.5f;
    b[1].coarser = 2;
    b[1].coarserBelow = 40.0f;
    b[2].coarser = 3;
    b[2].coarserBelow = 12.0f;
    return b;
}

TEST(DrawBatcher, SmallItemsDrawCoarserLevelsAndCastersTooSmallToSeeCastNothing) {
    BatchInput in = LookAlongZ(true);
    in.pixelsPerUnit = 800.0f; // a unit-wide item 20 m away spans 40 pixels
    in.shadowTexel = 0.05f;    // 20 texels a metre
    struct Case {
        glm::vec3 at;
        float scale;
        MeshId mesh;
        MeshId view;   // 0: out of view
        MeshId shadow; // 0: casts nothing
    };
    const Case cases[] = {
        {{0, 0, 10}, 1.0f, 1, 1, 2},     // 80 px: the finest; 20 texels: below 40, the middle level
        {{0, 0, 19}, 1.0f, 1, 1, 2},     // just above 40 px
        {{0, 0, 21}, 1.0f, 1, 2, 2},     // just below
        {{0, 0, 90}, 1.0f, 1, 3, 2},     // 8.9 px: the coarsest
        {{0, 0, 90}, 4.0f, 1, 2, 1},     // four times the size: 35.6 px; 80 texels
        {{0, 0, 0.2f}, 1.0f, 1, 1, 2},   // the camera inside its bounds: the finest
        {{0, 0, 200}, 1.0f, 4, 4, 4},    // a mesh without levels is always itself
        {{0, 0, 10}, 0.11f, 1, 3, 3},    // 8.8 px; 2.2 texels: still casts, coarsest
        {{0, 0, 10}, 0.09f, 1, 3, 0},    // 1.8 texels: its shadow would be a smudge, it casts none
        {{0, 0, -30}, 1.0f, 1, 0, 2},    // behind the camera: only its shadow, by its size in the map
    };
    DrawBatcher b;
    auto bounds = LevelledBounds();
    for (const Case& c : cases) {
        std::vector<DrawItem> items = {Item(c.mesh, c.at)};
        items[0].model = glm::scale(items[0].model, glm::vec3(c.scale));
        b.Build(items, in, bounds);
        SCOPED_TRACE(testing::Message() << "at z " << c.at.z << " scale " << c.scale);
        ASSERT_EQ(b.Opaque().size(), c.view ? 1u : 0u);
        if (c.view) EXPECT_EQ(b.Opaque()[0].mesh, c.view);
        ASSERT_EQ(b.Shadow().size(), c.shadow ? 1u : 0u);
        if (c.shadow) EXPECT_EQ(b.Shadow()[0].mesh, c.shadow);
    }
    // Without the sizes every item draws its own mesh.
    std::vector<DrawItem> far = {Item(1, {0, 0, 90})};
    b.Build(far, LookAlongZ(true), bounds);
    EXPECT_EQ(b.Opaque()[0].mesh, 1u);
    EXPECT_EQ(b.Shadow()[0].mesh, 1u);
}

TEST(DrawBatcher, OnlyLitItemsInTheLightBoxLookUpShadowsAndTheyDrawFirstNearestMeshFirst) {
    BatchInput in = LookAlongZ(true);
    in.lightViewProj = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, -20.0f, 20.0f);
    in.shadowTexel = 0.05f;
    std::vector<DrawItem> items = {
        Item(2, {0, 0, 15}),  // in the box
        Item(2, {0, 0, 40}),  // beyond it
        Item(1, {0, 0, 8}),   // in the box, nearer
        Item(3, {0, 0, 60}),  // beyond it
        Item(3, {0, 0, 10}),  // in the box but unlit
        Item(1, {0, 0, 20.4f}), // its centre past the box, its sphere reaching in
    };
    items[4].material.lit = false;
    DrawBatcher b;
    auto bounds = UnitBounds(3);
    b.Build(items, in, bounds);
    // Lit and in the box: mesh 1 (nearest at 8), then mesh 2; then the rest,
    // mesh 3 (the unlit one at 10 and the far one share a draw), then mesh 2.
    ExpectOpaque(b, &DrawBatch::shadowed, {{1, true, 2}, {2, true, 1}, {3, false, 2}, {2, false, 1}});
    // Without shadows nothing looks them up.
    b.Build(items, LookAlongZ(false), bounds);
    for (const DrawBatch& d : b.Opaque()) EXPECT_FALSE(d.shadowed);
}

TEST(DrawBatcher, ScaledItemsAreCulledByTheirScaledBounds) {
    // A unit mesh scaled 50 times, centred well off to the side, still reaches into view.
    std::vector<DrawItem> items = {Item(1, {60, 0, 40})};
    items[0].model = glm::scale(items[0].model, glm::vec3(50.0f));
    DrawBatcher b;
    auto bounds = UnitBounds(1);
    b.Build(items, LookAlongZ(), bounds);
    EXPECT_EQ(b.VisibleCount(), 1u);
    items[0].model = glm::translate(glm::mat4(1.0f), glm::vec3(60, 0, 40));
    b.Build(items, LookAlongZ(), bounds);
    EXPECT_EQ(b.VisibleCount(), 0u);
}

TEST(DrawBatcher, CastersWhoseShadowCannotReachTheViewCastNothing) {
    // The view spans x within about +-0.33 z; unit-sized casters (radius 0.9),
    // 20 texels a metre, so a lookup reads up to 0.2 m off the surface.
    const glm::vec3 down(0, -1, 0), forwardDown = glm::normalize(glm::vec3(0, -0.2f, 1)), toLeft(-1, 0, 0), toRight(1, 0, 0);
    struct Case {
        const char* what;
        glm::vec3 at, light;
        bool casts;
    };
    const Case cases[] = {
        {"in view", {0, 0, 10}, down, true},
        {"behind the camera, its shadow straight down behind it", {0, 0, -10}, down, false},
        {"behind the camera, its shadow running forward into view", {0, 0, -10}, forwardDown, true},
        {"off to the right, its shadow running left across the view", {30, 0, 10}, toLeft, true},
        {"off to the right, its shadow running further right", {30, 0, 10}, toRight, false},
        {"off to the left, its shadow running left", {-30, 0, 10}, toLeft, false},
        // The near plane is 0.1 m ahead; the sphere stops 0.15 m short of it.
        {"just behind the near plane, within a lookup's reach", {0, 0, -0.95f}, down, true},
        {"behind the near plane beyond a lookup's reach", {0, 0, -1.1f}, down, false},
    };
    DrawBatcher b;
    auto bounds = UnitBounds(1);
    for (const Case& c : cases) {
        BatchInput in = LookAlongZ(true);
        in.shadowTexel = 0.05f;
        in.lightDirection = c.light;
        in.shadowReach = 100.0f;
        b.Build({Item(1, c.at)}, in, bounds);
        EXPECT_EQ(b.ShadowCasterCount(), c.casts ? 1u : 0u) << c.what;
        // Without the light's way every caster in the box stays.
        in.lightDirection = glm::vec3(0);
        b.Build({Item(1, c.at)}, in, bounds);
        EXPECT_EQ(b.ShadowCasterCount(), 1u) << c.what;
    }
}

TEST(DrawBatcher, OnlyItemsReachingPastTheFogsStartDrawWithFog) {
    BatchInput in = LookAlongZ();
    in.fogStart = 40.0f;
    std::vector<DrawItem> items = {
        Item(1, {0, 0, 39.5f}), // its sphere (radius 0.9) reaches 40.4 m
        Item(1, {0, 0, 10}),
        Item(1, {0, 0, 39}),    // reaches 39.9 m: all of it nearer than the fog
        Item(2, {0, 0, 80}),
        Item(1, {0, 0, 12}, {1, 1, 1, 0.5f}), // see-through items keep their order and take the fog
    };
    DrawBatcher b;
    auto bounds = UnitBounds(2);
    b.Build(items, in, bounds);
    // Mesh 1 splits in two draws, the near one without fog first.
    ExpectOpaque(b, &DrawBatch::fogged, {{1, false, 2}, {1, true, 1}, {2, true, 1}});
    ASSERT_EQ(b.Transparent().size(), 1u);
    EXPECT_TRUE(b.Transparent()[0].fogged);
    // Without fog nothing draws with it, and each mesh is one draw again.
    in.fogStart = -1.0f;
    b.Build(items, in, bounds);
    ASSERT_EQ(b.Opaque().size(), 2u);
    for (const DrawBatch& d : b.Opaque()) EXPECT_FALSE(d.fogged);
    EXPECT_FALSE(b.Transparent()[0].fogged);
}

} // namespace
} // namespace eng
