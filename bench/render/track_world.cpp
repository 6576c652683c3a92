/*
 * Turns the flat benchmark track into world objects. BuildTrackScene runs against a renderer that
 * records meshes instead of drawing, then each draw item becomes an object under its segment's
 * root, its matrix split into position, rotation and scale. The coin pointers handed back are not
 * owning: SpinCoins may use them only while the world's objects live.
 */
#include "bench/render/track_world.h"

#include "bench/render/track_scene.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_renderer.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include <cmath>
#include <memory>

namespace eng::bench {
namespace {

// Keeps the mesh data BuildTrackScene makes, so the same shapes can become
// mesh assets; draws nothing.
class MeshRecorder final : public Renderer {
public:
    // Slot 0 is a null filler, so the first mesh recorded gets id 1 and an id is its own index.
    std::vector<std::shared_ptr<MeshAsset>> meshes{nullptr}; // indexed by MeshId

    MeshId CreateMesh(const MeshData& mesh) override {
        auto asset = std::make_shared<MeshAsset>();
        asset->data = mesh;
        meshes.push_back(asset);
        return MeshId(meshes.size() - 1);
    }
    void DestroyMesh(MeshId) override {}
    TextureId CreateTexture(int, int, const uint8_t*) override { return 0; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    void DestroyTexture(TextureId) override {}
    bool Render(const FrameData&, glm::ivec2) override { return true; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    const RenderStats& Stats() const override { return stats_; }
    bool Ok() const override { return true; }
    const std::string& Error() const override { return error_; }

private:
    RenderStats stats_;
    std::string error_;
};

} // namespace

TrackWorld BuildTrackWorld(World& world, int segments) {
    MeshRecorder recorder;
    const TrackScene scene = BuildTrackScene(recorder, segments);
    const float segmentLength = scene.length / float(segments);

    TrackWorld track;
    track.length = scene.length;
    std::vector<Object*> roots;
    for (int s = 0; s < segments; ++s) {
        Object* root = world.CreateObject("Segment" + std::to_string(s));
        root->transform().SetPosition({0, 0, float(s) * segmentLength});
        roots.push_back(root);
    }
    for (const DrawItem& item : scene.items) {
        glm::vec3 scale(1.0f), at(0.0f), skew(0.0f);
        glm::quat rotation;
        glm::vec4 perspective;
        // Skew and perspective are dropped without loss, since the models are built from moves,
        // turns and scales alone. A coin's extra tilt comes out as part of its rotation.
        glm::decompose(item.model, scale, rotation, at, skew, perspective);
        // With 20-metre segments an item at z = 47 falls in segment 2 and gets local z = 7. The
        // clamp keeps the index inside roots.
        const int s = std::min(segments - 1, std::max(0, int(std::floor(at.z / segmentLength))));
        Object* o = world.CreateObject("Item", roots[size_t(s)]);
        o->transform().SetLocalPosition(at - glm::vec3(0, 0, float(s) * segmentLength));
        o->transform().SetLocalRotation(rotation);
        o->transform().SetLocalScale(scale);
        MeshRenderer& r = o->AddComponent<MeshRenderer>();
        // Items with the same mesh id share one asset, which the shared pointer keeps alive after
        // the recorder is gone.
        r.meshAsset.asset = recorder.meshes.at(item.mesh);
        r.material = item.material;
        r.castShadow = item.castShadow;
        ++track.renderers;
        // The coins are the unlit-looking gold items with a glow.
        if (item.material.emissive.r > 0.0f) track.coins.push_back(&o->transform());
    }
    return track;
}

void SpinCoins(const TrackWorld& track, float degrees) {
    // The coins lie tilted, so a turn about their own Y would not be a turn about the vertical;
    // world space makes it one.
    for (Transform* t : track.coins) t->Rotate({0, degrees, 0}, Space::World);
}

} // namespace eng::bench
