/*
 * Builds the vertex, normal and index arrays of simple flat-shaded solids, and paints and merges
 * such meshes. The shape functions work out corner points and hand them as triangles or quads to a
 * FlatBuilder, which drops empty faces, turns the rest outward and gives each face its own
 * vertices. Cylinder, cone and capsule only describe a side profile and leave the faces to
 * Revolve. The outward test measures from one centre point, so a new shape needs a centre that
 * lies behind all its faces.
 */
#include "engine/render/mesh_gen.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace eng {
namespace {

// Emits faces with their own vertices. Every shape here is convex around
// `center`, so a face whose winding came out inward is simply flipped: the
// generators below never have to get the vertex order right by hand.
class FlatBuilder {
public:
    // The centre must not lie in the plane of a face: the dot product in the winding test would
    // then be 0 and the order would stay as the caller gave it.
    explicit FlatBuilder(glm::vec3 center = glm::vec3(0.0f)) : center_(center) {}

    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len < 1e-9f) return; // a pole of a revolved shape: nothing to draw
        n /= len;
        // Compares the normal with the direction from the centre to the triangle's centroid.
        // Swapping b and c reverses the winding, and the normal is negated to match it.
        if (glm::dot(n, (a + b + c) / 3.0f - center_) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        uint32_t base = uint32_t(mesh_.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh_.positions.push_back(p);
            mesh_.normals.push_back(n);
        }
        mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
    }

    // a, b, c, d go around the quad; a planar quad shares its four vertices.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        glm::vec3 n1 = glm::cross(b - a, c - a);
        glm::vec3 n2 = glm::cross(c - a, d - a);
        float l1 = glm::length(n1), l2 = glm::length(n2);
        // Two cases go through Tri: a half with no area, as where a revolved quad touches the axis
        // and two corners coincide, and halves whose normals differ by more than about 0.26
        // degrees (cosine below 0.99999). Tri then drops the empty half and gives each remaining
        // one its own normal. The length tests come first, so the division never sees a zero.
        if (l1 < 1e-9f || l2 < 1e-9f || glm::dot(n1 / l1, n2 / l2) < 0.99999f) {
            Tri(a, b, c);
            Tri(a, c, d);
            return;
        }
        glm::vec3 n = glm::normalize(n1 + n2);
        if (glm::dot(n, (a + b + c + d) * 0.25f - center_) < 0.0f) {
            // Reverses the loop to a, d, c, b; the diagonal a-c stays, so the index pattern below
            // fits both orders.
            std::swap(b, d);
            n = -n;
        }
        uint32_t base = uint32_t(mesh_.positions.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            mesh_.positions.push_back(p);
            mesh_.normals.push_back(n);
        }
        mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Moves the mesh out, so this is the last call on a builder.
    MeshData Take() { return std::move(mesh_); }

private:
    glm::vec3 center_;
    MeshData mesh_;
};

// Revolves a profile of (radius, y) points, listed bottom to top, about Y.
MeshData Revolve(const std::vector<glm::vec2>& profile, int segments) {
    segments = std::max(segments, 3);
    FlatBuilder b;
    auto at = [&](glm::vec2 p, int i) {
        // The modulo makes column `segments` reuse angle 0 exactly, so the last facet meets the
        // first without a rounding gap.
        float a = glm::two_pi<float>() * float(i % segments) / float(segments);
        return glm::vec3(p.x * std::sin(a), p.y, p.x * std::cos(a));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int i = 0; i < segments; ++i) {
            // One quad per profile span and segment. Where a profile point has radius 0, both of
            // its corners are the same point and the quad comes out as a single triangle.
            b.Quad(at(profile[k], i), at(profile[k], i + 1), at(profile[k + 1], i + 1), at(profile[k + 1], i));
        }
    }
    return b.Take();
}

} // namespace

MeshData MakeBox(glm::vec3 size) {
    glm::vec3 h = size * 0.5f;
    FlatBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            // n reaches the face's centre, u and v its edges. For size (2, 4, 6), axis 0 and side
            // 1 they are (1, 0, 0), (0, 2, 0) and (0, 0, 3). Both sides use the same corner order,
            // and Quad turns the one that winds inward.
            n[axis] = side * h[axis];
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            v[(axis + 2) % 3] = h[(axis + 2) % 3];
            b.Quad(n - u - v, n + u - v, n + u + v, n - u + v);
        }
    }
    return b.Take();
}

MeshData MakePlane(glm::vec2 size) {
    glm::vec2 h = size * 0.5f;
    // A centre below the plane makes +Y the outward side. With the origin as centre the test would
    // give 0, and this corner order would leave the face pointing to -Y.
    FlatBuilder b(glm::vec3(0.0f, -1.0f, 0.0f));
    b.Quad({-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y});
    return b.Take();
}

MeshData MakeCylinder(int segments, float radius, float height) {
    float h = height * 0.5f;
    // Bottom disc, wall and top disc in one profile. With 16 segments that is 16 + 32 + 16 = 64
    // triangles.
    return Revolve({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments);
}

MeshData MakeCone(int segments, float radius, float height) {
    float h = height * 0.5f;
    return Revolve({{0.0f, -h}, {radius, -h}, {0.0f, h}}, segments);
}

MeshData MakeSphere(int subdivisions, float radius) {
    // The golden ratio: with it, the twelve corners below form a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> verts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                    {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& v : verts) v = glm::normalize(v);
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each pass splits a face into four, so the limit of 5 caps the mesh at 20 * 4^5 = 20480
    // faces.
    for (int s = 0; s < std::clamp(subdivisions, 0, 5); ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto mid = [&](uint32_t a, uint32_t b) {
            // The ordered pair gives an edge the same key from both of its triangles, so they
            // share one midpoint: 12 corners grow to 42, then 162.
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalizing lifts the midpoint from the flat edge onto the unit sphere; the radius
            // is applied only when the faces are emitted.
            verts.push_back(glm::normalize(verts[a] + verts[b]));
            return midpoints[key] = uint32_t(verts.size() - 1);
        };
        std::vector<std::array<uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (auto [a, b, c] : faces) {
            uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            next.insert(next.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(next);
    }
    FlatBuilder b;
    for (auto [i, j, k] : faces) b.Tri(verts[i] * radius, verts[j] * radius, verts[k] * radius);
    return b.Take();
}

MeshData MakeCapsule(int segments, int capRings, float radius, float height) {
    capRings = std::max(capRings, 1);
    // Half the length of the straight wall. A height below 2 * radius gives 0, which leaves a
    // sphere.
    float body = std::max(height * 0.5f - radius, 0.0f);
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= capRings; ++k) {
        float phi = -glm::half_pi<float>() + glm::half_pi<float>() * float(k) / float(capRings);
        profile.push_back({radius * std::cos(phi), -body + radius * std::sin(phi)});
    }
    // Starts at the equator again, at +body instead of -body: the span between the two equator
    // points is the wall. When body is 0 they coincide and its quads are dropped.
    for (int k = 0; k <= capRings; ++k) {
        float phi = glm::half_pi<float>() * float(k) / float(capRings);
        profile.push_back({radius * std::cos(phi), body + radius * std::sin(phi)});
    }
    // cos(pi/2) is not quite 0 in floats: pin the poles so they close into points.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return Revolve(profile, segments);
}

MeshData MakeRoundedBox(glm::vec3 size, float radius, int cornerSegments) {
    glm::vec3 h = size * 0.5f;
    // A radius above half the shortest side would make the inner box negative, so it stops there.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    cornerSegments = std::max(cornerSegments, 1);
    // Grid coordinates along one axis: the rounded band at each end, one span
    // across the flat middle. A point of the unit cube grid is pulled onto the
    // rounded surface by clamping it into the inner box and pushing it out by
    // `radius` in the direction it was clamped.
    auto ticks = [&](float half) {
        std::vector<float> t;
        // For half 0.5, radius 0.1 and two segments the ticks are -0.5, -0.45, -0.4, 0.4, 0.45,
        // 0.5. With radius 0 the bands have no width, their quads are dropped and a plain box
        // remains.
        for (int i = 0; i <= cornerSegments; ++i) t.push_back(-half + radius * float(i) / float(cornerSegments));
        for (int i = 0; i <= cornerSegments; ++i) t.push_back(half - radius + radius * float(i) / float(cornerSegments));
        return t;
    };
    glm::vec3 inner = h - glm::vec3(radius);
    auto surface = [&](glm::vec3 p) {
        // With half size 0.5 and radius 0.1, (0.5, 0.45, 0) clamps to (0.4, 0.4, 0) and is pushed
        // out to about (0.489, 0.445, 0). A zero length means radius 0, where the point is already
        // on the surface.
        glm::vec3 c = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - c;
        float len = glm::length(d);
        return len > 1e-9f ? c + d * (radius / len) : p;
    };
    FlatBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        std::vector<float> us = ticks(h[ua]), vs = ticks(h[va]);
        for (float side : {-1.0f, 1.0f}) {
            for (size_t i = 0; i + 1 < us.size(); ++i) {
                for (size_t j = 0; j + 1 < vs.size(); ++j) {
                    auto at = [&](size_t ii, size_t jj) {
                        glm::vec3 p;
                        p[axis] = side * h[axis];
                        p[ua] = us[ii];
                        p[va] = vs[jj];
                        return surface(p);
                    };
                    b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                }
            }
        }
    }
    return b.Take();
}

MeshData MakeWedge(glm::vec3 size) {
    glm::vec3 h = size * 0.5f;
    // The centroid of the triangular side profile. The origin would not do, because it lies in the
    // plane of the slope.
    FlatBuilder b(glm::vec3(0.0f, -h.y / 3.0f, -h.z / 3.0f));
    glm::vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z}, fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};
    glm::vec3 tl{-h.x, h.y, -h.z}, tr{h.x, h.y, -h.z};
    b.Quad(bl, br, fr, fl); // bottom
    b.Quad(bl, br, tr, tl); // back wall
    b.Quad(tl, tr, fr, fl); // slope
    b.Tri(bl, tl, fl);
    b.Tri(br, tr, fr);
    return b.Take();
}

void PaintMesh(MeshData& mesh, const glm::vec4& color) {
    mesh.colors.assign(mesh.positions.size(), color);
}

void AppendMesh(MeshData& mesh, const MeshData& other, const glm::mat4& transform) {
    bool colored = !mesh.colors.empty() || !other.colors.empty();
    // Fills in white for the vertices already there before new ones are added, so that colours
    // stay aligned with positions.
    if (colored && mesh.colors.size() < mesh.positions.size()) mesh.colors.resize(mesh.positions.size(), glm::vec4(1.0f));
    uint32_t base = uint32_t(mesh.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform must be
    // invertible.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        mesh.positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        mesh.normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : glm::vec3(0, 1, 0));
        if (colored) mesh.colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
    }
    // A mirroring transform turns the triangles inside out unless their order is swapped back.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Indices are shifted by the vertex count from before the append; one or two left over after
    // the last full triangle are ignored.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {base + a, base + b, base + c});
    }
}

} // namespace eng
