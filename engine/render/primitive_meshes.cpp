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

} // namespace eng
