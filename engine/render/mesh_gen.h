#pragma once
// Low-poly, flat-shaded meshes: every face has its own vertices and normal.
// All shapes are centred on the origin with Y up unless noted.
#include "engine/render/frame_data.h"

namespace eng {

MeshData MakeBox(glm::vec3 size = glm::vec3(1.0f));
// A square in the XZ plane facing +Y.
MeshData MakePlane(glm::vec2 size = glm::vec2(1.0f));
// Axis along Y. segments is clamped to at least 3.
MeshData MakeCylinder(int segments, float radius = 0.5f, float height = 1.0f);
// Base at y = -height/2, tip at +height/2.
MeshData MakeCone(int segments, float radius = 0.5f, float height = 1.0f);
// Icosphere: subdivisions 0 is the icosahedron (20 faces), 1 gives 80, 2 gives 320.
MeshData MakeSphere(int subdivisions = 1, float radius = 0.5f);
// Axis along Y; height is the full height including both caps (at least 2 * radius).
MeshData MakeCapsule(int segments = 12, int capRings = 3, float radius = 0.5f, float height = 2.0f);
// A box whose edges are rounded; each edge's quarter circle gets 2 * cornerSegments facets.
MeshData MakeRoundedBox(glm::vec3 size = glm::vec3(1.0f), float radius = 0.1f, int cornerSegments = 2);
// A ramp: full height at -Z, zero height at +Z, bottom at y = -size.y/2.
MeshData MakeWedge(glm::vec3 size = glm::vec3(1.0f));

// Paints every vertex of the mesh (replacing any colours it had).
void PaintMesh(MeshData& mesh, const glm::vec4& color);
// Appends other to mesh; when only one of them has colours the other's vertices get white.
void AppendMesh(MeshData& mesh, const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));

} // namespace eng
