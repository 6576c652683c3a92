/*
 * Turns JSON into mesh data in one of three forms: a list of parts, a named primitive, or raw
 * vertex lists. ReadAny picks the form, and ReadParts calls it again for each part, so parts can
 * nest; each finished part is transformed and appended to a single mesh. Small readers check types
 * and list lengths and throw DataError, and the enclosing levels add the part number and file path
 * as the error passes through them.
 */
#include "engine/render/mesh_asset.h"


#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/primitive_meshes.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// A missing key gives the fallback. Four-number fields also take three numbers, and the last then
// keeps the fallback's value: colour [1, 0, 0] over a white fallback becomes (1, 0, 0, 1).
template <int N>
glm::vec<N, float> Vec(const Json& j, const char* key, glm::vec<N, float> fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    if (!v.is_array() || (v.size() != size_t(N) && !(N == 4 && v.size() == 3)))
        throw DataError(std::string("mesh \"") + key + "\" must be a list of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out = fallback;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) throw DataError(std::string("mesh \"") + key + "\" must hold numbers");
        out[int(i)] = JsonFloat(v[i]);
    }
    return out;
}

float Number(const Json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_number()) throw DataError(std::string("mesh \"") + key + "\" must be a number");
    return JsonFloat(j.at(key));
}

// A missing key gives an empty list, so ReadRaw treats absent and empty "positions" alike, and
// absent "colors" simply means no vertex colours. Otherwise the length must divide evenly: with
// groups of 3, 9 numbers pass and 10 throw.
std::vector<float> Numbers(const Json& j, const char* key, size_t groupOf) {
    std::vector<float> out;
    if (!j.contains(key)) return out;
    const Json& v = j.at(key);
    if (!v.is_array() || v.size() % groupOf != 0)
        throw DataError(std::string("mesh \"") + key + "\" must be a flat list of numbers, " + std::to_string(groupOf) +
                        " per vertex");
    out.reserve(v.size());
    for (const Json& n : v) {
        if (!n.is_number()) throw DataError(std::string("mesh \"") + key + "\" must hold numbers");
        out.push_back(JsonFloat(n));
    }
    return out;
}

// "size" defaults to 1 on each axis. "radius" and "segments" matter only to RoundedBox, and a
// fractional segment count is cut down, so 2.9 counts as 2.
MeshData ReadPrimitive(const Json& j) {
    const std::string name = j.at("primitive").is_string() ? j.at("primitive").get<std::string>() : "";
    const glm::vec3 size = Vec<3>(j, "size", glm::vec3(1.0f));
    MeshData m;
    // The sized shapes are made at their size, so rounded edges keep their
    // radius instead of being stretched by a scale.
    if (name == "RoundedBox") m = MakeRoundedBox(size, Number(j, "radius", 0.1f), int(Number(j, "segments", 2)));
    else if (name == "Box" || name == "Cube") m = MakeBox(size);
    else if (!MakePrimitive(name, m)) throw DataError("unknown mesh primitive \"" + name + "\"");
    else if (size != glm::vec3(1.0f)) {
        // Reached only for a name MakePrimitive knew. The scaling goes through AppendMesh into a
        // second mesh, which then replaces the first.
        MeshData scaled;
        AppendMesh(scaled, m, glm::scale(glm::mat4(1.0f), size));
        m = std::move(scaled);
    }
    return m;
}

MeshData ReadRaw(const Json& j) {
    MeshData m;
    const std::vector<float> p = Numbers(j, "positions", 3);
    const std::vector<float> c = Numbers(j, "colors", 4);
    if (p.empty()) throw DataError("a mesh needs \"positions\"");
    // Compares vertex counts, not list lengths: 12 position numbers are 4 vertices and need 16
    // colour numbers.
    if (!c.empty() && c.size() / 4 != p.size() / 3) throw DataError("mesh \"colors\" must have one colour per position");
    for (size_t i = 0; i < p.size(); i += 3) m.positions.push_back({p[i], p[i + 1], p[i + 2]});
    for (size_t i = 0; i < c.size(); i += 4) m.colors.push_back({c[i], c[i + 1], c[i + 2], c[i + 3]});
    if (!j.contains("indices") || !j.at("indices").is_array() || j.at("indices").size() % 3 != 0)
        throw DataError("a mesh needs \"indices\", three per triangle");
    for (const Json& n : j.at("indices")) {
        // The JSON library stores whole numbers as signed or unsigned, so both kinds are accepted
        // as long as they are not negative. A value written as 3.0 is a float and is refused.
        if (!n.is_number_unsigned() && !(n.is_number_integer() && n.get<long long>() >= 0))
            throw DataError("mesh \"indices\" must be whole numbers from 0");
        const auto i = n.get<unsigned long long>();
        // Checked at 64 bits, before narrowing, so a huge index cannot wrap round to a valid one.
        // With 4 positions, 3 is the largest index allowed.
        if (i >= m.positions.size()) throw DataError("mesh index " + std::to_string(i) + " is past the last position");
        m.indices.push_back(uint32_t(i));
    }
    // Raw meshes carry no normals of their own: every vertex gets straight up, whichever way its
    // triangles face.
    m.normals.assign(m.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    return m;
}

MeshData ReadAny(const Json& j);

MeshData ReadParts(const Json& j) {
    const Json& parts = j.at("parts");
    if (!parts.is_array() || parts.empty()) throw DataError("mesh \"parts\" must be a list of meshes");
    MeshData out;
    for (size_t i = 0; i < parts.size(); ++i) {
        try {
            const Json& part = parts[i];
            if (!part.is_object()) throw DataError("must be an object");
            MeshData m = ReadAny(part);
            // Painted before appending, so the colour reaches this part's vertices and not those
            // of earlier parts.
            if (part.contains("color")) PaintMesh(m, Vec<4>(part, "color", glm::vec4(1.0f)));
            // Applied right to left: scale, then rotate, then move. With scale 2, no rotation and
            // position (0, 3, 0), the point (1, 0, 0) lands at (2, 3, 0). Keys left out change
            // nothing.
            const glm::mat4 placed = glm::translate(glm::mat4(1.0f), Vec<3>(part, "position", glm::vec3(0.0f))) *
                                     glm::mat4_cast(EulerToQuat(Vec<3>(part, "rotation", glm::vec3(0.0f)))) *
                                     glm::scale(glm::mat4(1.0f), Vec<3>(part, "scale", glm::vec3(1.0f)));
            AppendMesh(out, m, placed);
        } catch (DataError& e) {
            // Each level of nesting adds its own index as the error passes outwards, innermost
            // first.
            e.Prefix("part " + std::to_string(i) + ": ");
            throw;
        }
    }
    return out;
}

// The order decides when several keys are present: "parts" wins over "primitive", and raw lists
// are read only when neither is there.
MeshData ReadAny(const Json& j) {
    if (j.contains("parts")) return ReadParts(j);
    if (j.contains("primitive")) return ReadPrimitive(j);
    return ReadRaw(j);
}

} // namespace

std::shared_ptr<MeshAsset> ParseMeshAsset(const Json& j) {
    if (!j.is_object()) throw DataError("a mesh must be an object");
    auto asset = std::make_shared<MeshAsset>();
    asset->data = ReadAny(j);
    // Runs once all parts are joined, so this colour is applied to the whole mesh, after the
    // parts' own.
    if (j.contains("color")) PaintMesh(asset->data, Vec<4>(j, "color", glm::vec4(1.0f)));
    return asset;
}

void RegisterMeshLoader(AssetLibrary& library) {
    library.RegisterLoader<MeshAsset>("mesh", [](const std::string& path, const Json& entry) {
        // Without a path the entry itself is the mesh; with one, the mesh comes from the file
        // alone and the entry's other keys are not read here.
        if (path.empty()) return ParseMeshAsset(entry);
        // Read like every data file: located errors, nesting checked first.
        const Json j = ReadJsonFile(path);
        // Only parsing is wrapped, because errors from ReadJsonFile already say where they arose.
        try {
            return ParseMeshAsset(j);
        } catch (DataError& e) {
            e.InFile(path);
            throw;
        }
    });
}

} // namespace eng
