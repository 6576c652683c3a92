/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. Shapes() supplies a
 * table of convex shapes that two tests walk: one compares winding, stored normals and an interior
 * point, the other pairs up directed edges through Weld(). The remaining tests compare bounds with
 * the sizes asked for, append a mirrored box to a plain one, and check that coarser primitive
 * levels reuse corners of finer ones. Each test builds its own meshes, so no state passes between
 * them.
 */
#include "engine/render/mesh_gen.h"
#include "engine/render/primitive_meshes.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace eng {
namespace {

struct Shape {
    std::string name;
    std::function<MeshData()> make;
    // Outward is judged from here. The plane has no inside, so its point sits below it at y = -1,
    // which makes up the outward side.
    glm::vec3 inside; // a point inside the (convex) shape
    bool closed;
};

std::vector<Shape> Shapes() {
    return {
        {"box", [] { return MakeBox({2, 1, 3}); }, {0, 0, 0}, true},
        {"plane", [] { return MakePlane({4, 2}); }, {0, -1, 0}, false},
        {"cylinder", [] { return MakeCylinder(12, 0.5f, 2.0f); }, {0, 0, 0}, true},
        {"coin", [] { return MakeCylinder(20, 0.5f, 0.08f); }, {0, 0, 0}, true},
        {"cone", [] { return MakeCone(9, 0.7f, 1.5f); }, {0, -0.3f, 0}, true},
        {"sphere", [] { return MakeSphere(2, 1.0f); }, {0, 0, 0}, true},
        {"capsule", [] { return MakeCapsule(10, 3, 0.4f, 1.8f); }, {0, 0, 0}, true},
        {"rounded box", [] { return MakeRoundedBox({1, 2, 1}, 0.2f, 2); }, {0, 0, 0}, true},
        {"wedge", [] { return MakeWedge({1, 1, 2}); }, {0, -0.2f, -0.3f}, true},
    };
}

// Welds positions so that edges can be matched between faces that do not share vertices.
using Key = std::tuple<long, long, long>;
// Rounds to a grid of 1/10000, so 0.50001 and 0.49999 both become 5000. Points that straddle a
// rounding boundary still get different keys.
Key Weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

TEST(MeshGen, EveryFaceIsFlatOutwardAndWoundToItsNormal) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        MeshData m = s.make();
        ASSERT_GT(m.indices.size(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // Must stop the test before the positions are read. The size check above makes the
            // same bound hold for the normals.
            ASSERT_LT(std::max({a, b, c}), m.positions.size());
            glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
            // Counter-clockwise corners give the outward direction. A triangle with no area
            // normalizes to NaN, which fails the comparisons below.
            glm::vec3 n = glm::normalize(glm::cross(pb - pa, pc - pa));
            for (uint32_t v : {a, b, c}) {
                // Flat shading: all three corners carry the face's own normal.
                EXPECT_NEAR(glm::length(m.normals[v]), 1.0f, 1e-4f);
                EXPECT_GT(glm::dot(m.normals[v], n), 0.999f) << "triangle " << t / 3;
            }
            // A point inside a convex shape lies behind the plane of each face, so the centroid
            // seen from it must lean along n. The top of the 2x1x3 box gives 0.5.
            EXPECT_GT(glm::dot(n, (pa + pb + pc) / 3.0f - s.inside), 0.0f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

TEST(MeshGen, ClosedShapesHaveNoHoles) {
    for (const Shape& s : Shapes()) {
        if (!s.closed) continue;
        SCOPED_TRACE(s.name);
        MeshData m = s.make();
        // In a watertight, consistently wound mesh every directed edge a->b
        // appears exactly once, and its reverse b->a once as well.
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                Key from = Weld(m.positions[m.indices[t + k]]);
                // The modulo closes the loop: k = 2 pairs the third corner with the first, giving
                // a->b, b->c and c->a.
                Key to = Weld(m.positions[m.indices[t + (k + 1) % 3]]);
                // An edge whose ends weld together would be its own reverse, and two at one spot
                // would count as doubled.
                if (from != to) ++edges[{from, to}];
            }
        }
        int open = 0, doubled = 0;
        for (const auto& [edge, count] : edges) {
            if (count > 1) ++doubled;
            // One triangle wound backwards in a closed mesh shows up in both counts: its three
            // edges repeat the neighbours' directions, and the reverses are missing.
            if (!edges.count({edge.second, edge.first})) ++open;
        }
        EXPECT_EQ(open, 0);
        EXPECT_EQ(doubled, 0);
    }
}

TEST(MeshGen, SizesMatchTheirArguments) {
    auto extent = [](const MeshData& m) {
        // Starts inside out so that the first position replaces both bounds. An empty mesh keeps
        // these values and fails the comparison.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return std::pair{lo, hi};
    };
    struct Case {
        std::string name;
        MeshData mesh;
        glm::vec3 lo, hi;
    };
    // Bounds are half of each size around the origin, so {2, 1, 3} spans -1 to 1, -0.5 to 0.5 and
    // -1.5 to 1.5. The capsule's 3.0 is its whole height, caps included.
    std::vector<Case> cases = {
        {"box", MakeBox({2, 1, 3}), {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
        {"plane", MakePlane({4, 2}), {-2, 0, -1}, {2, 0, 1}},
        {"capsule", MakeCapsule(16, 2, 0.5f, 3.0f), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"rounded box", MakeRoundedBox({1, 2, 3}, 0.25f, 3), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"wedge", MakeWedge({1, 2, 4}), {-0.5f, -1, -2}, {0.5f, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [lo, hi] = extent(c.mesh);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-4f);
            EXPECT_NEAR(hi[i], c.hi[i], 1e-4f);
        }
    }
    // The wedge is full height at -Z and comes down to nothing at +Z.
    for (auto& p : MakeWedge({1, 2, 4}).positions) {
        if (p.z > 1.99f) {
            EXPECT_NEAR(p.y, -1.0f, 1e-5f);
        }
    }
}

TEST(MeshGen, AppendKeepsFacesOutwardUnderMirroringTransforms) {
    MeshData merged;
    AppendMesh(merged, MakeBox());
    MeshData colored = MakeBox();
    PaintMesh(colored, {1, 0, 0, 1});
    // The scale applies before the move, so (1, 1, 1) lands at (4, 2, 1). The negative X scale
    // turns winding around, so the append has to reverse the corner order to keep faces outward.
    glm::mat4 mirror = glm::translate(glm::mat4(1.0f), {5, 0, 0}) * glm::scale(glm::mat4(1.0f), {-1, 2, 1});
    AppendMesh(merged, colored, mirror);

    ASSERT_EQ(merged.colors.size(), merged.positions.size());
    EXPECT_EQ(merged.colors.front(), glm::vec4(1.0f)); // the uncoloured part turned white
    EXPECT_EQ(merged.colors.back(), glm::vec4(1, 0, 0, 1));
    for (size_t t = 0; t < merged.indices.size(); t += 3) {
        glm::vec3 a = merged.positions[merged.indices[t]], b = merged.positions[merged.indices[t + 1]],
                  c = merged.positions[merged.indices[t + 2]];
        // A box is 12 triangles, or 36 indices, so lower indices belong to the plain box at the
        // origin and the rest to the one moved to x = 5.
        glm::vec3 center = t < 36 ? glm::vec3(0) : glm::vec3(5, 0, 0);
        glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - center), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(glm::dot(merged.normals[merged.indices[t]], glm::normalize(n)), 0.999f);
    }
}

// A coarse stand-in that reached outside the finer shape would shadow the
// finer surface drawn in the view; one with as many faces would save nothing.
TEST(PrimitiveLevels, CoarserLevelsHaveFewerFacesAndTheirCornersAmongTheFinerOnes) {
    for (const char* name : {"Sphere", "RoundedBox", "Cylinder", "Cone", "Capsule"}) {
        SCOPED_TRACE(name);
        std::vector<MeshLevel> levels;
        ASSERT_TRUE(MakePrimitiveLevels(name, levels));
        ASSERT_GE(levels.size(), 2u);
        MeshData finest;
        ASSERT_TRUE(MakePrimitive(name, finest));
        EXPECT_EQ(levels[0].mesh.positions, finest.positions); // the finest is the shape MakePrimitive makes
        for (size_t i = 1; i < levels.size(); ++i) {
            const MeshData& fine = levels[i - 1].mesh;
            const MeshData& coarse = levels[i].mesh;
            EXPECT_LT(coarse.indices.size(), fine.indices.size()) << "level " << i;
            EXPECT_GT(levels[i].below, 0.0f);
            // Thresholds must shrink strictly from level to level. Level 0 is left out, so the
            // comparison starts at level 2.
            if (i > 1) EXPECT_LT(levels[i].below, levels[i - 1].below) << "level " << i;
            // Each level is checked against the one before it, so by the chain its corners also
            // lie among the finest level's. On a convex shape that keeps the coarse faces within
            // the finer surface.
            std::set<Key> corners;
            for (const glm::vec3& p : fine.positions) corners.insert(Weld(p));
            for (const glm::vec3& p : coarse.positions)
                EXPECT_TRUE(corners.count(Weld(p))) << "level " << i << " corner " << p.x << " " << p.y << " " << p.z;
        }
    }
    // Flat shapes have nothing to drop; unknown names make nothing.
    std::vector<MeshLevel> levels;
    ASSERT_TRUE(MakePrimitiveLevels("Box", levels));
    EXPECT_EQ(levels.size(), 1u);
    EXPECT_FALSE(MakePrimitiveLevels("Teapot", levels));
    // The failed call leaves the list as it was, still holding the single Box level.
    EXPECT_EQ(levels.size(), 1u);
}

} // namespace
} // namespace eng
