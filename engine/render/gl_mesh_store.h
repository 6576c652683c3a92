#pragma once
// GPU copies of meshes. Each mesh gets a vertex array whose per-vertex
// attributes are fixed and whose per-instance attributes are re-pointed at
// the frame's instance buffer before every draw (ES 3.0 has no base instance).
#include "engine/render/draw_batcher.h"
#include "engine/render/frame_data.h"
#include "engine/render/gl_headers.h"

#include <cstddef>
#include <span>
#include <vector>

namespace eng {

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0; // after welding
    GLenum indexType = GL_UNSIGNED_SHORT;
};

class GlMeshStore {
public:
    GlMeshStore();
    GlMeshStore(const GlMeshStore&) = delete;
    GlMeshStore& operator=(const GlMeshStore&) = delete;
    ~GlMeshStore();

    // instanceBuffer is bound into the mesh's vertex array for the per-instance attributes.
    MeshId Create(const MeshData& mesh, GLuint instanceBuffer);
    // The finest level's id; the coarser levels get ids of their own, chained
    // from it in Bounds().
    MeshId CreateLevels(const std::vector<MeshLevel>& levels, GLuint instanceBuffer);
    // Destroys the mesh and the coarser levels chained from it.
    void Destroy(MeshId id);
    const GlMesh* Find(MeshId id) const;
    // Indexed by MeshId, for culling.
    std::span<const MeshBounds> Bounds() const { return bounds_; }

    // Points the instance attributes at instance number `first` of the bound instance buffer.
    static void PointInstances(GLuint instanceBuffer, size_t first);

private:
    std::vector<GlMesh> meshes_;     // indexed by MeshId; slot 0 unused
    std::vector<MeshBounds> bounds_; // same indexing
};

} // namespace eng
