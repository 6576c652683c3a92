// The domino template set and the three domino pieces of the tracks: the
// puzzle's chain built from the set, the falling rows beside TrackDominos and
// the finale's row in TrackEnd.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_ops.h"
#include "game/dominos/missing_part_generator.h"
#include "tests/assets_tracks/track_world.h"

namespace pip::test {
namespace {

// Places the real domino assets in a TrackWorld and measures them: names against pips, the
// puzzle's generated chain, the rows that fall as the runner passes, and the finale's row after
// its tween. Directions are read by turning a piece's own axes into world space, where a component
// near 1 or -1 tells which way it faces. Pips counts the mesh renderers under a group, inactive
// ones included, and gives -1 for a missing group, which no pip number can equal. Order matters in
// the puzzle test, where the seed and the template set come before the segment.
int Pips(const eng::Object* group) {
    return group ? static_cast<int>(group->GetComponentsInChildren<eng::MeshRenderer>(true).size()) : -1;
}

TEST(DominoSet, PiecesNamedByIdShowTheirPipsAndEverySecondNumberStartsAPiece) {
    TrackWorld t;
    eng::Object* set = t.Place("dominos/Dominos");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name(), "Dominos");
    EXPECT_TRUE(set->activeSelf()) << "the puzzle finds the set by name among active objects";
    // The bound is the generator's own constant, so raising it without adding pieces to the set
    // fails here.
    ASSERT_GE(set->childCount(), MissingPartGenerator::kFirstPieceTemplates);

    // Leading zeros are refused: "3_5" fits, "03_5" does not. The ids are compared as text further
    // down, where "03" and "3" would differ.
    const std::regex id("(0|[1-9][0-9]*)_(0|[1-9][0-9]*)");
    std::set<std::string> names, firsts;
    for (int i = 0; i < set->childCount(); ++i) {
        const eng::Object* piece = set->GetChild(i);
        std::smatch m;
        const std::string& name = piece->name();
        // Has to stop the test on a mismatch, since the numbers below are read from the match.
        ASSERT_TRUE(std::regex_match(name, m, id)) << "child " << i << " is named " << name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        firsts.insert(m[1]);
        EXPECT_EQ(Pips(piece->FindChild("PipsA")), std::stoi(m[1])) << name;
        EXPECT_EQ(Pips(piece->FindChild("PipsB")), std::stoi(m[2])) << name;
    }
    // The chain's next piece is any whose id begins with the previous
    // piece's second number, as text.
    for (const std::string& name : names) {
        // For "3_5" this is "5", and rfind at position 0 asks whether another name starts with it,
        // as "5_0" would.
        const std::string second = name.substr(name.find('_') + 1);
        bool continues = false;
        for (const std::string& other : names) continues |= other.rfind(second, 0) == 0;
        EXPECT_TRUE(continues) << "nothing follows " << name;
    }
    for (int n = 0; n <= 6; ++n) EXPECT_TRUE(firsts.count(std::to_string(n))) << n;
}

// yaw: the puzzle segment placed as the generator places it (270 is -90 read back).
class PuzzleChain : public ::testing::TestWithParam<float> {};

TEST_P(PuzzleChain, FourPiecesInTheFloorAlongTheTrackEachFittingTheLast) {
    const float yaw = GetParam();
    const glm::vec3 forward = eng::EulerToQuat({0, yaw, 0}) * glm::vec3(0, 0, 1);
    // The chain is drawn at random, so several seeds are tried. Each gets a fresh world, seeded
    // before the segment is placed.
    for (int seed = 1; seed <= 5; ++seed) {
        TrackWorld t;
        t.world.random.Seed(static_cast<uint64_t>(seed));
        // The templates must be in the world before the segment that looks for them, and 500 below
        // keeps them away from the track.
        t.Place("dominos/Dominos", {0, -500, 0});
        // Placed off the origin, so a piece put at world coordinates instead of relative to the
        // segment would show.
        eng::Object* seg = t.Place("tracks/Track4Puzzle", {10, 0, 20}, yaw);
        eng::Object* section = seg->FindChild("PuzzleSection");
        ASSERT_NE(section, nullptr);
        auto* gen = section->GetComponent<MissingPartGenerator>();
        ASSERT_NE(gen, nullptr);
        ASSERT_EQ(gen->numberOfMissingDominos, 4);
        ASSERT_EQ(gen->InstantiatedDominos.size(), 3u) << "seed " << seed;

        // Only the pieces have an underscore in their names, which tells them from the section's
        // other children. Child order is taken as chain order.
        std::vector<const eng::Object*> chain;
        for (int i = 0; i < section->childCount(); ++i) {
            const eng::Object* c = section->GetChild(i);
            if (c->name().find('_') != std::string::npos) chain.push_back(c);
        }
        ASSERT_EQ(chain.size(), 4u);
        EXPECT_TRUE(chain[0]->activeSelf()) << "the first piece stands";
        const glm::vec3 origin = seg->transform().position();
        for (size_t k = 0; k < chain.size(); ++k) {
            const eng::Object* piece = chain[k];
            if (k > 0) {
                EXPECT_FALSE(piece->activeSelf());
                const std::string& prev = chain[k - 1]->name();
                // The text after the underscore must equal the text before the next one: "3_5" is
                // followed by "5_" and any second number.
                EXPECT_EQ(prev.substr(prev.find('_') + 1), piece->name().substr(0, piece->name().find('_')))
                    << prev << " then " << piece->name();
            }
            const glm::vec3 p = piece->transform().position();
            const glm::vec3 rel = p - origin;
            const float along = glm::dot(rel, forward);
            // Taking away the part along the track and the height leaves only the distance
            // sideways.
            const float side = glm::length(rel - forward * along - glm::vec3(0, rel.y, 0));
            // The pieces lie at 8.6, 10.85, 13.1 and 15.35 from the segment's origin, whichever
            // way it is turned.
            EXPECT_NEAR(along, 8.6f + 2.25f * static_cast<float>(k), 1e-3f) << "yaw " << yaw;
            EXPECT_LT(side, 1e-3f) << "on the route's centre line";
            EXPECT_NEAR(p.y, -0.15f, 1e-4f) << "in the floor, the pips just above it";
            const glm::quat r = piece->transform().rotation();
            EXPECT_GT(glm::dot(r * glm::vec3(0, 0, 1), forward), 0.999f) << "its first number toward the runner";
            EXPECT_GT((r * glm::vec3(0, 1, 0)).y, 0.999f) << "lying flat";
        }
    }
}

// Test names may hold only letters, digits and underscores, so the headings get words: "-90" would
// not do.
INSTANTIATE_TEST_SUITE_P(Headings, PuzzleChain, ::testing::Values(0.0f, 90.0f, -90.0f), [](const auto& info) {
    return std::string(info.param == 0.0f ? "Unturned" : info.param > 0.0f ? "Clockwise" : "Anticlockwise");
});

TEST(FallingRows, PassingTheArchTopplesBothRowsOncePieceByPieceTowardTheRunner) {
    TrackWorld t;
    eng::Object* seg = t.Place("tracks/TrackDominos");
    t.Frames(2);
    std::vector<eng::Object*> pieces;
    for (const char* row : {"RowLeft", "RowRight"}) {
        eng::Object* r = seg->FindChild(row);
        ASSERT_NE(r, nullptr);
        for (int i = 0; i < r->childCount(); ++i) pieces.push_back(r->GetChild(i));
    }
    ASSERT_GE(pieces.size(), 16u);
    // The piece's own up axis in the world: y near 1 while it stands, z near -1 once it has fallen
    // toward the runner, who comes from lower z.
    auto up = [](const eng::Object* o) { return o->transform().rotation() * glm::vec3(0, 1, 0); };

    // A second without a runner, to show that the rows do not fall by themselves.
    t.Seconds(1.0f);
    for (const eng::Object* p : pieces) EXPECT_GT(up(p).y, 0.999f) << p->name() << " stands until the runner comes";

    // The arch is near the start: run just past it, then watch.
    const auto line = TrackWorld::Line(*seg);
    // Only the first stretch of the route is run. The fall is then watched frame by frame for at
    // most 8 s, and firstAllDown stays at -1 if some piece never lies flat.
    t.Run({line[0], line[1]}, Hold(0.0f));
    float firstAllDown = -1.0f;
    for (int f = 0; f < 8 * 60 && firstAllDown < 0.0f; ++f) {
        t.Frames(1);
        bool all = true;
        for (const eng::Object* p : pieces) all &= up(p).z < -0.999f;
        if (all) firstAllDown = static_cast<float>(f) / 60.0f;
    }
    EXPECT_GE(firstAllDown, 0.0f) << "every piece lies flat toward the runner (once: a second tip turns it over)";
    EXPECT_LT(firstAllDown, 5.0f) << "quick enough to see while running by";
    // Another second, so that a late second tip would be seen.
    t.Seconds(1.0f);
    for (const eng::Object* p : pieces) EXPECT_LT(up(p).z, -0.999f) << p->name() << " stays down";
}

TEST(FinaleRow, RestsAsTheKickExpectsAndToppledLiesFlushAndClear) {
    TrackWorld t;
    eng::Object* seg = t.Place("tracks/TrackEnd");
    t.Frames(2);
    std::vector<eng::Object*> row = t.world.FindAllWithTag("RotatingDomino");
    ASSERT_GE(row.size(), 6u);
    const eng::Object* levelEnd = seg->FindChild("LevelEnd");
    ASSERT_NE(levelEnd, nullptr);
    for (const eng::Object* d : row) {
        // The rest pose is 270 about X, the same as -90. The finale's +90 about the piece's own X
        // brings it to 0, which is why the pips then face straight up.
        const glm::vec3 e = d->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 270.0f, 1e-2f);
        EXPECT_NEAR(e.y, 0.0f, 1e-2f);
        EXPECT_NEAR(e.z, 0.0f, 1e-2f);
    }
    // As the finale topples them: +90 about each one's own X.
    for (eng::Object* d : row) eng::TweenLocalRotate(*d, glm::vec3(90, 0, 0), 0.75f, eng::RotateMode::LocalAxisAdd);
    // Longer than the 0.75 s tween, so every piece has come to rest.
    t.Seconds(1.0f);
    for (size_t i = 0; i < row.size(); ++i) {
        const eng::Object* d = row[i];
        const glm::quat r = d->transform().rotation();
        EXPECT_GT((r * glm::vec3(0, 1, 0)).y, 0.999f) << "pips up";
        const glm::vec3 base = d->transform().position();
        // The far end of the piece, 2.0 along its own Z from its pivot.
        const glm::vec3 top = base + r * glm::vec3(0, 0, 2.0f);
        EXPECT_NEAR(base.y + 0.3f, 0.0f, 1e-3f) << "flush with the floor the runner runs over";
        // Each far end must stop 0.3 short of the next piece's pivot, and the last one before
        // LevelEnd. This needs the row to be found in order of rising z.
        const float limit = i + 1 < row.size() ? row[i + 1]->transform().position().z - 0.3f
                                               : levelEnd->transform().position().z;
        EXPECT_LT(top.z, limit) << d->name() << " lies clear of the next";
    }
}

} // namespace
} // namespace pip::test
