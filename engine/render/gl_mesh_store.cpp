/*
 * Turns mesh data into GL vertex and index buffers behind one vertex array per mesh, and keeps a
 * bounding sphere under the same id. Create welds and uploads one mesh; CreateLevels calls it per
 * level and links the results through their bounds, and Destroy follows those links to free the
 * chain. Creating, destroying and pointing at instances all need a current GL context, and so does
 * the destructor.
 */
#include "engine/render/gl_mesh_store.h"

#include "engine/render/shaders.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace eng {
namespace {

// Faces are shaded flat from screen-space derivatives (see shaders.cpp), so
// the GPU copy needs no normals and can weld corners that share a position
// and a colour: a box is 8 vertices instead of 24. Software rasterisers shade
// each distinct vertex of a draw once, so this cuts the vertex work 3-6 times.
struct PackedVertex {
    float position[3];
    uint8_t color[4];
    bool operator==(const PackedVertex& o) const { return std::memcmp(this, &o, sizeof(PackedVertex)) == 0; }
};
// Equality and hash read raw bytes, so padding could make equal vertices differ; 12 bytes of
// position and 4 of colour leave none.
static_assert(sizeof(PackedVertex) == 16);

struct PackedHash {
    size_t operator()(const PackedVertex& v) const {
        uint32_t w[4];
        std::memcpy(w, &v, sizeof w);
        // 64-bit FNV whatever size_t is (32 bits in the page): the folded
        // hash spreads as well, where a truncated seed and prime would not.
        uint64_t h = 1469598103934665603ull;
        for (uint32_t x : w) h = (h ^ x) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut
// to 255.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Centres the sphere on the bounding box and reaches to the farthest position, so it holds every
// vertex but need not be the smallest such sphere. An empty mesh keeps the default radius of -1,
// which the batcher skips.
MeshBounds ComputeBounds(const MeshData& mesh) {
    if (mesh.positions.empty() || mesh.indices.empty()) return {};
    glm::vec3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const auto& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 center = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    for (const auto& p : mesh.positions) r2 = std::max(r2, glm::dot(p - center, p - center));
    return {center, std::sqrt(r2)};
}

} // namespace

// Slot 0 is filled in both vectors so that no mesh gets id 0, which means "none"; from there they
// grow together and one id indexes both.
GlMeshStore::GlMeshStore() : meshes_(1), bounds_(1) {}

GlMeshStore::~GlMeshStore() {
    for (size_t id = 1; id < meshes_.size(); ++id) Destroy(MeshId(id));
}

// Always hands out a new id. With nothing to draw the vertex array stays 0, and Find answers null
// for it.
MeshId GlMeshStore::Create(const MeshData& mesh, GLuint instanceBuffer) {
    MeshId id = MeshId(meshes_.size());
    GlMesh& m = meshes_.emplace_back();
    bounds_.push_back(ComputeBounds(mesh));
    if (mesh.indices.empty() || mesh.positions.empty()) return id;

    std::vector<PackedVertex> verts;
    std::vector<uint32_t> indices;
    std::unordered_map<PackedVertex, uint32_t, PackedHash> seen;
    verts.reserve(mesh.positions.size());
    indices.reserve(mesh.indices.size());
    for (uint32_t source : mesh.indices) {
        if (source >= mesh.positions.size()) continue;
        PackedVertex v{};
        // -0.0 and 0.0 must weld too.
        glm::vec3 p = mesh.positions[source] + glm::vec3(0.0f);
        std::memcpy(v.position, &p, sizeof v.position);
        // White stands in for a missing colour, since vertex colour multiplies the material's.
        glm::vec4 c = source < mesh.colors.size() ? mesh.colors[source] : glm::vec4(1.0f);
        for (int k = 0; k < 4; ++k) v.color[k] = ToByte(c[k]);
        // The map holds each vertex's place in verts: a new one takes the next place, a repeat
        // reuses the first.
        auto [it, added] = seen.try_emplace(v, uint32_t(verts.size()));
        if (added) verts.push_back(v);
        indices.push_back(it->second);
    }
    if (indices.size() < 3) return id;

    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(PackedVertex)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(shaders::kColor);
    glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));

    // Divisor 1 steps these attributes once per instance, not per vertex. The loop relies on their
    // locations being consecutive.
    for (GLuint a = shaders::kModel0; a <= shaders::kInstanceEmissiveLit; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    PointInstances(instanceBuffer, 0);

    glGenBuffers(1, &m.indexBuffer);
    // The vertex array records this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    m.indexCount = GLsizei(indices.size());
    m.vertexCount = GLsizei(verts.size());
    // 65536 vertices make 65535 the highest index, the largest 16 bits can hold.
    if (verts.size() <= 65536) {
        std::vector<uint16_t> small(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(small.size() * 2), small.data(), GL_STATIC_DRAW);
        m.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        m.indexType = GL_UNSIGNED_INT;
    }
    glBindVertexArray(0);
    return id;
}

// Each level's threshold is stored on the finer one before it: with below values 0, 40 and 12, the
// first hands over under 40 and the second under 12. The finest id is returned and stands for the
// chain.
MeshId GlMeshStore::CreateLevels(const std::vector<MeshLevel>& levels, GLuint instanceBuffer) {
    if (levels.empty()) return Create(MeshData{}, instanceBuffer);
    const MeshId first = Create(levels.front().mesh, instanceBuffer);
    MeshId previous = first;
    for (size_t i = 1; i < levels.size(); ++i) {
        const MeshId id = Create(levels[i].mesh, instanceBuffer);
        bounds_[previous].coarser = id;
        bounds_[previous].coarserBelow = levels[i].below;
        previous = id;
    }
    return first;
}

// Frees the mesh and every coarser one linked after it. Slots are emptied, not reused, so an old
// id finds nothing, and a second call does no harm.
void GlMeshStore::Destroy(MeshId id) {
    // Ids only grow along a chain, so the walk ends.
    while (id != 0 && id < meshes_.size()) {
        GlMesh& m = meshes_[id];
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
        if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
        m = {};
        // Read before the bounds are reset, which clears the link.
        const MeshId coarser = bounds_[id].coarser;
        bounds_[id] = {};
        id = coarser > id ? coarser : 0;
    }
}

// The pointer leads into a vector that Create grows, so it must not be kept across a Create.
const GlMesh* GlMeshStore::Find(MeshId id) const {
    if (id == 0 || id >= meshes_.size() || meshes_[id].vao == 0) return nullptr;
    return &meshes_[id];
}

// Aims the bound vertex array's instance attributes at the instance numbered first, so a draw can
// start mid-buffer: first = 10 puts the model at byte 960 and the colour at 1024. The mesh's
// vertex array must be bound before the call.
void GlMeshStore::PointInstances(GLuint instanceBuffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = first * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(shaders::kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(shaders::kInstanceEmissiveLit, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, emissiveLit)));
}

} // namespace eng
