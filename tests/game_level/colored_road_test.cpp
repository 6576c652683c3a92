// The coloured scale: numbered blocks from -100 to 100, cyan to red.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/text.h"
#include "game/level/colored_road.h"

// The blocks are copies of a live prototype, made through the registry: the
// renderer's and the text's registrations must be linked in.
ENG_USE_LINK_ANCHOR(Render);
ENG_USE_LINK_ANCHOR(Ui);

namespace pip {
namespace {

// Members are initialised in declaration order: the world first, then the road, then the
// prototype, which takes the road as its parent.
struct RoadScene {
    eng::World world;
    eng::Object* road = world.CreateObject("ColoredRoad");
    eng::Object* proto = world.CreateObject("Block", road);
    ColoredRoad* scale = nullptr;

    explicit RoadScene(float blocksCount, bool worldLabel = false) {
        EngLinkAnchor_Render();
        EngLinkAnchor_Ui();
        eng::World::BuildScope build(world);
        // The road stands away from the origin on purpose. A copy that took the prototype's world
        // position as its local one would have z = 50 - 2 = 48 and fail the check for -2.
        road->transform().SetPosition({0, 0, 50});
        proto->transform().SetLocalPosition({4, 0.5f, -2});
        // This colour matches no row of the expected scale, so a block that still has it was left
        // unpainted.
        proto->AddComponent<eng::MeshRenderer>().material.color = {0.2f, 0.3f, 0.4f, 1.0f};
        eng::Object* canvas = world.CreateObject("Canvas", proto);
        eng::Object* label = world.CreateObject("Label", canvas);
        if (worldLabel) label->AddComponent<eng::TextMesh>();
        else label->AddComponent<eng::Text>();
        scale = &road->AddComponent<ColoredRoad>();
        scale->coloredBlock = proto;
        scale->blocksCount = blocksCount;
        world.Awaken(road);
    }
    // The tests use an index into this list as the block's number, so it keeps the order of the
    // road's children and leaves out only the prototype.
    std::vector<eng::Object*> Copies() const {
        std::vector<eng::Object*> out;
        for (eng::Transform* c : road->transform().children())
            if (&c->object() != proto) out.push_back(&c->object());
        return out;
    }
};

glm::vec4 Rgba(int r, int g, int b) { return glm::vec4(r, g, b, 255) / 255.0f; }

TEST(ColoredRoad, LaysOutAScaleFromMinusToPlusHundred) {
    RoadScene s(20.0f);
    eng::RunFrame(s.world, 1 / 60.f);
    const auto copies = s.Copies();
    // Both ends count, so 20 steps need 21 blocks. Each step is 200 / 20 = 10, which puts block 3
    // at -100 + 3 * 10 = -70.
    ASSERT_EQ(copies.size(), 21u);
    EXPECT_FALSE(s.proto->activeSelf());
    const std::string suffix = " \u00B0C"; // a blank, the degree sign, "C"
    // The rows include both sides of the places where the colour jumps: blue drops from 80 to 0
    // between blocks 5 and 6, and red leaps from 165 to 255 between 11 and 12.
    const struct { int i; const char* label; glm::vec4 colour; } rows[] = {
        {0, "-100", Rgba(0, 255, 255)},  {3, "-70", Rgba(0, 255, 150)}, {5, "-50", Rgba(0, 255, 80)},
        {6, "-40", Rgba(90, 255, 0)},    {10, "0", Rgba(150, 255, 0)},  {11, "10", Rgba(165, 255, 0)},
        {12, "20", Rgba(255, 255, 0)},   {13, "30", Rgba(255, 245, 0)}, {19, "90", Rgba(255, 35, 0)},
        {20, "100", Rgba(255, 0, 0)},
    };
    for (const auto& row : rows) {
        eng::Object* block = copies[static_cast<size_t>(row.i)];
        EXPECT_TRUE(block->activeSelf());
        EXPECT_EQ(block->GetChild(0)->GetChild(0)->GetComponent<eng::Text>()->text, row.label + suffix) << row.i;
        const glm::vec4 c = block->GetComponent<eng::MeshRenderer>()->material.color;
        EXPECT_LT(glm::distance(c, row.colour), 1e-5f) << row.i;
        const glm::vec3 p = block->transform().localPosition();
        // The row runs towards negative x from the prototype's own place: block 0 at 4, block 3 at
        // -26, block 20 at -196.
        EXPECT_FLOAT_EQ(p.x, 4.0f - 10.0f * row.i) << row.i;
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_FLOAT_EQ(p.z, -2.0f);
    }
}

TEST(ColoredRoad, BlockCountSetsTheRowAndBlocksPastTheTableKeepTheirColour) {
    // The number of copies is the count rounded up, plus one: 1.5 gives 2 + 1 = 3, and -1 gives
    // none. The prototype is hidden even then.
    const struct { float count; size_t copies; } rows[] = {{0.0f, 1}, {1.5f, 3}, {-1.0f, 0}, {22.0f, 23}};
    for (const auto& row : rows) {
        RoadScene s(row.count);
        eng::RunFrame(s.world, 1 / 60.f);
        const auto copies = s.Copies();
        EXPECT_EQ(copies.size(), row.copies) << row.count;
        EXPECT_FALSE(s.proto->activeSelf()) << row.count;
        // Only the row with 22 gets into this loop, for blocks 21 and 22; they must show the
        // prototype's colour.
        for (size_t i = 21; i < copies.size(); ++i)
            EXPECT_EQ(copies[i]->GetComponent<eng::MeshRenderer>()->material.color, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    }
}

} // namespace
} // namespace pip

namespace pip {
namespace {

TEST(ColoredRoad, ALabelDrawnInTheWorldGetsTheSameText) {
    RoadScene s(20.0f, /*worldLabel=*/true);
    eng::RunFrame(s.world, 1 / 60.f);
    const auto copies = s.Copies();
    ASSERT_EQ(copies.size(), 21u);
    for (const auto& [i, label] : {std::pair{0, "-100"}, std::pair{10, "0"}, std::pair{20, "100"}})
        EXPECT_EQ(copies[static_cast<size_t>(i)]->GetChild(0)->GetChild(0)->GetComponent<eng::TextMesh>()->text,
                  std::string(label) + " \u00B0C");
}

} // namespace
} // namespace pip
