// Scene data names for the scene's drawing components and their enums.
#include "engine/data/data_error.h"
#include "engine/data/registry.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/post_process.h"
#include "engine/render/scene_environment.h"
#include "engine/render/text_mesh.h"

ENG_REGISTER_ENUM(eng::TextAlign, {{eng::TextAlign::Left, "Left"},
                                   {eng::TextAlign::Center, "Center"},
                                   {eng::TextAlign::Right, "Right"}});
ENG_REGISTER_ENUM(eng::TextMeshAnchor, {{eng::TextMeshAnchor::Center, "Center"},
                                        {eng::TextMeshAnchor::Left, "Left"},
                                        {eng::TextMeshAnchor::Right, "Right"},
                                        {eng::TextMeshAnchor::Bottom, "Bottom"},
                                        {eng::TextMeshAnchor::Top, "Top"}});

namespace eng {

namespace {

// A material in data is an asset name (kind "material") or the material
// itself: {"color": [r, g, b, a] or "#RRGGBB[AA]", "lit": true, "emissive": [r, g, b]}.
void ReadMaterial(const Json& j, Material& m, LoadContext& ctx) {
    if (j.is_string()) {
        AssetRef<Material> ref;
        FieldTraits<AssetRef<Material>>::Read(j, ref, ctx);
        if (ref) m = *ref.asset;
        return;
    }
    m = ParseMaterial(j);
}

Json WriteMaterial(const Material& m) {
    return Json{{"color", {m.color.r, m.color.g, m.color.b, m.color.a}},
                {"lit", m.lit},
                {"emissive", {m.emissive.r, m.emissive.g, m.emissive.b}}};
}

} // namespace

ENG_REGISTER_COMPONENT(MeshRenderer, 0) {
    FieldInfo material;
    material.name = "material";
    material.kind = FieldKind::Custom;
    material.read = [](Component& c, const Json& j, LoadContext& ctx) {
        ReadMaterial(j, static_cast<MeshRenderer&>(c).material, ctx);
    };
    material.write = [](const Component& c, SaveContext&) {
        return WriteMaterial(static_cast<const MeshRenderer&>(c).material);
    };
    // Every level load builds every block again: the material (a plain value,
    // even when it names an asset, whose library never changes it) is read
    // and checked at a parsed tree's first build and assigned after that, and
    // a live copy takes the source's value as it stands.
    material.prepare = [](const Json& j, LoadContext& ctx) -> std::shared_ptr<const void> {
        auto m = std::make_shared<Material>();
        ReadMaterial(j, *m, ctx);
        return m;
    };
    material.assign = [](Component& c, const void* prepared) {
        static_cast<MeshRenderer&>(c).material = *static_cast<const Material*>(prepared);
    };
    material.copy = [](Component& into, const Component& from) {
        static_cast<MeshRenderer&>(into).material = static_cast<const MeshRenderer&>(from).material;
    };
    // Checked here, not when first drawn, so a misspelt mesh stops headless
    // runs as it stops windowed ones.
    auto knownMesh = [](const std::string& name) {
        return IsPrimitiveName(name) ? std::string() : "unknown mesh \"" + name + "\" (not a primitive shape)";
    };
    type.Field("mesh", &MeshRenderer::mesh, knownMesh)
        .Field("meshAsset", &MeshRenderer::meshAsset)
        .Custom(std::move(material))
        .Field("castShadow", &MeshRenderer::castShadow);
}

ENG_REGISTER_COMPONENT(TextMesh, 0) {
    type.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("alignment", &TextMesh::alignment)
        .Field("anchor", &TextMesh::anchor)
        .Field("pixelsPerLine", &TextMesh::pixelsPerLine);
}

ENG_REGISTER_COMPONENT(PostProcessVolume, 0) {
    type.Field("vignetteIntensity", &PostProcessVolume::vignetteIntensity)
        .Field("vignetteColor", &PostProcessVolume::vignetteColor)
        .Field("priority", &PostProcessVolume::priority);
}

ENG_REGISTER_COMPONENT(SceneEnvironment, 0) {
    type.Field("lightDirection", &SceneEnvironment::lightDirection)
        .Field("useObjectRotation", &SceneEnvironment::useObjectRotation)
        .Field("lightColor", &SceneEnvironment::lightColor)
        .Field("lightIntensity", &SceneEnvironment::lightIntensity)
        .Field("shadows", &SceneEnvironment::shadows)
        .Field("shadowStrength", &SceneEnvironment::shadowStrength)
        .Field("shadowDistance", &SceneEnvironment::shadowDistance)
        .Field("ambientSky", &SceneEnvironment::ambientSky)
        .Field("ambientGround", &SceneEnvironment::ambientGround)
        .Field("fogColor", &SceneEnvironment::fogColor)
        .Field("fogStart", &SceneEnvironment::fogStart)
        .Field("fogEnd", &SceneEnvironment::fogEnd)
        .Field("skyTop", &SceneEnvironment::skyTop)
        .Field("skyHorizon", &SceneEnvironment::skyHorizon);
}

} // namespace eng
ENG_LINK_ANCHOR(Render)
