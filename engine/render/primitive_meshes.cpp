#include "engine/render/primitive_meshes.h"

#include "engine/render/mesh_gen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

bool IsPrimitiveName(std::string_view name) {
    for (std::string_view known : {"Box", "Cube", "Plane", "Quad", "Cylinder", "Cone", "Sphere", "Capsule", "RoundedBox",
                                   "Wedge"})
        if (name == known) return true;
    return false;
}

bool MakePrimitive(std::string_view name, MeshData& mesh) {
    if (!IsPrimitiveName(name)) return false;
    // Facet counts are low on purpose: the game's look is low-poly, and a
    // software rasteriser pays for every vertex of every instance.
    if (name == "Box" || name == "Cube") mesh = MakeBox();
    else if (name == "Plane") mesh = MakePlane();
    else if (name == "Quad") {
        mesh.positions.clear();
        mesh.normals.clear();
        mesh.colors.clear();
        mesh.indices.clear();
        AppendMesh(mesh, MakePlane(), glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    } else if (name == "Cylinder") mesh = MakeCylinder(16);
    else if (name == "Cone") mesh = MakeCone(16);
    else if (name == "Sphere") mesh = MakeSphere(2);
    else if (name == "Capsule") mesh = MakeCapsule(12, 3, 0.5f, 2.0f);
    else if (name == "RoundedBox") mesh = MakeRoundedBox(glm::vec3(1.0f), 0.1f, 2);
    else mesh = MakeWedge();
    return true;
}

bool MakePrimitiveLevels(std::string_view name, std::vector<MeshLevel>& levels) {
    MeshData finest;
    if (!MakePrimitive(name, finest)) return false;
    levels.clear();
    levels.push_back({std::move(finest), 0.0f});
    // Sizes are the bounding sphere's diameter in pixels (texels in the
    // shadow map). Each switch happens where the coarser level's facets are
    // still only a few pixels across: the low-poly look stays, the triangles
    // go. Every coarser level keeps a subset of the finer one's corners.
    if (name == "Sphere") {
        levels.push_back({MakeSphere(1), 40.0f});  // 80 faces
        levels.push_back({MakeSphere(0), 12.0f});  // 20
    } else if (name == "RoundedBox") {
        levels.push_back({MakeRoundedBox(glm::vec3(1.0f), 0.1f, 1), 160.0f}); // one facet fewer on each quarter circle
    } else if (name == "Cylinder") {
        levels.push_back({MakeCylinder(8), 24.0f});
    } else if (name == "Cone") {
        levels.push_back({MakeCone(8), 24.0f});
    } else if (name == "Capsule") {
        levels.push_back({MakeCapsule(6, 3, 0.5f, 2.0f), 48.0f});
        levels.push_back({MakeCapsule(6, 1, 0.5f, 2.0f), 16.0f});
    }
    return true;
}

} // namespace eng
