/*
 * Reads materials from JSON. ParseMaterial starts from a default Material and overwrites only the
 * fields present, with ReadColor taking colours as number lists or hex text. The loader registered
 * with the asset library uses the same parser, so inline and named materials follow the same
 * rules. A malformed value throws, so no half-read material gets out.
 */
#include "engine/render/material_asset.h"

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"

namespace eng {
namespace {

// Gives -1 for anything but a hex digit, which ReadColor turns into an error.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour forms a colour field reads (field_traits.cpp), for a loader that has no field context.
// Every level load reads every block's material: the message is only made
// when it is needed.
glm::vec4 ReadColor(const nlohmann::json& j, const char* key) {
    auto what = [key] { return std::string("material \"") + key + "\" must be [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""; };
    // Starting from ones leaves alpha at 1 when only three channels are given.
    glm::vec4 c(1.0f);
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw DataError(what());
        for (size_t i = 1; i + 1 < s.size(); i += 2) {
            const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
            if (hi < 0 || lo < 0) throw DataError(what());
            // i steps over 1, 3, 5, 7, so i / 2 picks channels 0 to 3. In "#7FD4FF" the first pair
            // is 7 * 16 + 15 = 127, giving about 0.498 for red.
            c[int(i / 2)] = float(hi * 16 + lo) / 255.0f;
        }
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw DataError(what());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw DataError(what());
        // Numbers are not clamped, so a list can hold values above 1, which hex text cannot.
        c[int(i)] = JsonFloat(j[i]);
    }
    return c;
}

} // namespace

Material ParseMaterial(const nlohmann::json& j) {
    if (!j.is_object()) throw DataError("a material must be an object or the name of a material asset");
    Material m;
    if (auto it = j.find("color"); it != j.end()) m.color = ReadColor(*it, "color");
    if (auto it = j.find("lit"); it != j.end()) {
        if (!it->is_boolean()) throw DataError("material \"lit\" must be true or false");
        m.lit = it->get<bool>();
    }
    // An alpha given here is accepted but dropped.
    if (auto it = j.find("emissive"); it != j.end()) m.emissive = glm::vec3(ReadColor(*it, "emissive"));
    return m;
}

void RegisterMaterialLoader(AssetLibrary& library) {
    library.RegisterLoader<Material>("material", [](const std::string&, const nlohmann::json& entry) {
        return std::make_shared<Material>(ParseMaterial(entry));
    });
}

} // namespace eng
