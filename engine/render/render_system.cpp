/*
 * Turns a world's enabled drawing components into one FrameData per frame and passes it to the
 * Renderer. Render calls BuildFrame, which fills the frame in a fixed order: camera, environment,
 * cosmetic reach, meshes, world texts, UI. GPU meshes and text textures are made when first needed
 * and kept in maps owned by the system, while each MeshRenderer also caches its mesh id and world
 * matrix. The renderer must outlive the system, whose destructor gives the GPU resources back
 * through it.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/cosmetic_reach.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_lists.h"
#include "engine/render/scene_environment.h"
#include "engine/render/text_mesh.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {
uint64_t NextSerial() {
    // The first serial is 1, so the 0 in a fresh MeshRenderer cache matches no system.
    static uint64_t serial = 0;
    return ++serial;
}
} // namespace

// Renderers' caches name their system by serial, not address: a system made
// where an old one stood must not take the old one's mesh ids for its own.
RenderSystem::RenderSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer), serial_(NextSerial()) {
    world_.AddSubsystem(this);
    world_.services.Set<RenderSystem>(this);
}

RenderSystem::~RenderSystem() {
    world_.RemoveSubsystem(this);
    // Clears the service only if it still points here, so another system registered since then
    // stays reachable.
    if (world_.services.Get<RenderSystem>() == this) world_.services.Set<RenderSystem>(nullptr);
    for (auto& [name, id] : primitives_) renderer_.DestroyMesh(id);
    for (auto& [key, entry] : assets_) renderer_.DestroyMesh(entry.second);
    for (auto& [slot, text] : texts_)
        if (text.texture) renderer_.DestroyTexture(text.texture);
}

RenderSystem* RenderSystem::Find(World& world) { return world.services.Get<RenderSystem>(); }

RenderSystem* RenderSystem::Install(World& world, Renderer& renderer) {
    CameraBrain::Install(world);
    // A system already in the world is returned as it is, and the renderer passed in is then not
    // used.
    if (RenderSystem* r = Find(world)) return r;
    return &world.AddSystem<RenderSystem>(renderer);
}

// The callback wins, then an explicitly set size if both sides are positive, then the input's
// screen size.
glm::ivec2 RenderSystem::DrawableSize() const {
    if (sizeCallback_) return sizeCallback_();
    if (drawableSize_.x > 0 && drawableSize_.y > 0) return drawableSize_;
    return world_.input.screenSize;
}

MeshId RenderSystem::PrimitiveMesh(const std::string& name) {
    auto it = primitives_.find(name);
    if (it != primitives_.end()) return it->second;
    std::vector<MeshLevel> levels;
    MeshId id = 0;
    if (MakePrimitiveLevels(name, levels)) {
        id = renderer_.CreateMeshLevels(levels);
    } else {
        // Named once: a scene with a misspelt mesh still plays, without it.
        Log::Warn("MeshRenderer: unknown mesh \"" + name + "\"");
    }
    // An unknown name is stored too, with id 0, which is what keeps the warning to one per name.
    primitives_.emplace(name, id);
    return id;
}

MeshId RenderSystem::AssetMesh(const std::shared_ptr<MeshAsset>& asset) {
    auto it = assets_.find(asset.get());
    // The address of a freed asset can come back for a new one: the weak
    // pointer tells them apart.
    if (it != assets_.end() && !it->second.first.expired()) return it->second.second;
    // The entry belongs to a freed asset that had this address. It has to be erased first, since
    // emplace would not replace an existing key.
    if (it != assets_.end()) {
        renderer_.DestroyMesh(it->second.second);
        assets_.erase(it);
    }
    const MeshId id = renderer_.CreateMesh(asset->data);
    assets_.emplace(asset.get(), std::make_pair(std::weak_ptr<const MeshAsset>(asset), id));
    return id;
}

// Adds one draw item per enabled renderer. The map lookup runs only when the cache belongs to
// another system or the mesh changed, and the world matrix is fetched only when the transform's
// stamp moved.
void RenderSystem::GatherMeshes() {
    for (MeshRenderer* r : RenderLists::Of(world_).meshes.Items()) {
        MeshRenderer::Cache& c = r->renderCache();
        const MeshAsset* asset = r->meshAsset.get();
        // The name counts only while no asset is set, because an asset overrides it.
        if (c.owner != serial_ || c.asset != asset || (!asset && c.mesh != r->mesh)) {
            c.owner = serial_;
            c.asset = asset;
            c.mesh = asset ? std::string() : r->mesh;
            c.meshId = asset ? AssetMesh(r->meshAsset.asset) : PrimitiveMesh(r->mesh);
            // Makes the stamp check below fetch the matrix again for a transform whose stamp is
            // not 0.
            c.stamp = 0;
        }
        if (c.meshId == 0) continue;
        const Transform& t = r->transform();
        if (c.stamp != t.changeStamp()) {
            c.model = t.localToWorld();
            c.stamp = t.changeStamp();
        }
        DrawItem& item = frame_.items.emplace_back();
        item.mesh = c.meshId;
        item.material = r->material;
        item.model = c.model;
        item.castShadow = r->castShadow;
    }
}

// Prefers the rasterizer in text_ and otherwise creates its own on first use. After a failure
// textFailed_ stops further attempts, and callers get null.
TextRasterizer* RenderSystem::Text() {
    if (text_) return text_;
    if (!ownText_ && !textFailed_) {
        std::string error;
        ownText_ = TextRasterizer::Create({}, &error);
        // Said once: without a font the scene still draws, its labels do not.
        if (!ownText_) {
            textFailed_ = true;
            Log::Warn("TextMesh: no font, world text is not drawn (" + error + ")");
        }
    }
    return ownText_.get();
}

// Draws each text as a textured quad. The texture is redrawn only when the text, line height in
// pixels or alignment changes; colour, font size, anchor and transform are applied afresh each
// frame and cost no rasterizing.
void RenderSystem::GatherTexts() {
    for (TextMesh* t : RenderLists::Of(world_).texts.Items()) {
        // Leaves before the cache entry is touched, so a text faded to alpha 0 keeps its texture.
        if (t->text.empty() || t->color.a <= 0.0f || t->fontSize <= 0.0f) continue;
        const int pixels = std::clamp(t->pixelsPerLine, 4, 512);
        TextEntry& e = texts_[t->Slot().index];
        if (e.owner.Get() != t) {
            // A slot freed by a destroyed text mesh and taken by a new one.
            if (e.texture) renderer_.DestroyTexture(e.texture);
            e = TextEntry();
            e.owner = Handle<TextMesh>(t);
        }
        if (e.text != t->text || e.pixels != pixels || e.alignment != int(t->alignment) || !e.texture) {
            TextRasterizer* raster = Text();
            if (!raster) continue;
            const Bitmap picture = raster->RasterizeText(t->text, pixels, 0, t->alignment);
            // The key is stored only once a rasterizer exists, together with the size of the
            // picture made from it.
            e.text = t->text;
            e.pixels = pixels;
            e.alignment = int(t->alignment);
            e.size = glm::vec2(float(picture.width), float(picture.height));
            if (picture.Empty()) continue;
            if (e.texture) renderer_.UpdateTexture(e.texture, picture.width, picture.height, picture.rgba.data());
            else e.texture = renderer_.CreateTexture(picture.width, picture.height, picture.rgba.data());
        }
        // The size is checked as well because an entry can still hold an older texture after its
        // newest picture came out with no width.
        if (!e.texture || e.size.x <= 0.0f) continue;
        // The picture's height holds its lines (and the font's line gap):
        // one line of pixels is fontSize world units.
        const glm::vec2 size = e.size * (t->fontSize / float(pixels));
        // Moves the quad so that the anchored edge lies on the object's origin. A 256 x 64 picture
        // at 64 pixels per line and fontSize 0.5 is 2 x 0.5 units; anchored Left its centre is at
        // x = 1, so it runs from 0 to 2.
        glm::vec2 centre(0.0f);
        switch (t->anchor) {
            case TextMeshAnchor::Center: break;
            case TextMeshAnchor::Left: centre.x = size.x * 0.5f; break;
            case TextMeshAnchor::Right: centre.x = -size.x * 0.5f; break;
            case TextMeshAnchor::Bottom: centre.y = size.y * 0.5f; break;
            case TextMeshAnchor::Top: centre.y = -size.y * 0.5f; break;
        }
        glm::mat4 local(1.0f);
        local[0][0] = size.x;
        local[1][1] = size.y;
        local[3] = glm::vec4(centre, 0.0f, 1.0f);
        WorldQuad& q = frame_.worldQuads.emplace_back();
        // The size and anchor offset apply first, in the object's own space, so they turn and
        // scale with the object.
        q.model = t->transform().localToWorld() * local;
        q.texture = e.texture;
        q.tint = t->color.ToVec4();
    }
    // Textures of text meshes that are gone; disabled ones keep theirs for when they come back.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.owner.Get()) {
            if (it->second.texture) renderer_.DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::GatherEnvironment() {
    const SceneEnvironment* env = nullptr;
    const RenderLists& lists = RenderLists::Of(world_);
    if (!lists.environments.Items().empty()) env = lists.environments.Items().front();
    // Replaces the whole environment, so vignette values from a volume that has since been
    // disabled do not linger.
    frame_.env = env ? env->ToEnvironment() : Environment{};

    const PostProcessVolume* volume = nullptr;
    // On equal priority the earlier one in the list stays: with 0, 5, 5 the second is used.
    for (PostProcessVolume* v : lists.volumes.Items())
        if (!volume || v->priority > volume->priority) volume = v;
    if (volume) {
        frame_.env.vignetteIntensity = std::clamp(volume->vignetteIntensity, 0.0f, 1.0f);
        frame_.env.vignetteColor = {volume->vignetteColor.r, volume->vignetteColor.g, volume->vignetteColor.b};
    }
}

// Reads the camera and fog of the current frame, so both must be filled in before this call.
void RenderSystem::ShowCosmeticMotionInReach() {
    const CosmeticReach r = CosmeticReachOf(frame_.camera, frame_.env.fogStart, frame_.env.fogEnd);
    world_.tweens.SetCosmeticReach(r.point, r.forward, r.radius, r.behind);
}

// The returned reference is to the system's own frame, which the next call overwrites.
const FrameData& RenderSystem::BuildFrame() {
    frame_.items.clear();
    frame_.worldQuads.clear();
    frame_.ui.clear();
    if (CameraBrain* brain = CameraBrain::Find(world_)) frame_.camera = brain->CurrentView();
    else frame_.camera = CameraView{};
    GatherEnvironment();
    ShowCosmeticMotionInReach();
    GatherMeshes();
    GatherTexts();
    if (UiSystem* ui = UiSystem::Find(world_)) ui->BuildQuads(frame_.ui, DrawableSize());
    return frame_;
}

void RenderSystem::Render() {
    BuildFrame();
    const glm::ivec2 size = DrawableSize();
    lastOk_ = renderer_.Render(frame_, size);
    // Remembers the size only of a frame that was really drawn; Screenshot relies on this to know
    // there is a picture to read.
    if (lastOk_ && size.x > 0 && size.y > 0) lastDrawn_ = size;
}

void RenderSystem::SceneUnloaded() {
    // Mesh assets only the old scene used are gone by now: their GPU copies go too.
    for (auto it = assets_.begin(); it != assets_.end();) {
        if (it->second.first.expired()) {
            renderer_.DestroyMesh(it->second.second);
            it = assets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns false until a frame has been drawn at a positive size, and also when reading the pixels
// or writing the file fails.
bool RenderSystem::Screenshot(const std::string& path) {
    if (lastDrawn_.x <= 0 || lastDrawn_.y <= 0) return false;
    Bitmap image;
    if (!renderer_.ReadPixels(image.rgba, image.width, image.height)) return false;
    // ReadPixels forces alpha already; a renderer that does not must not leave a see-through PNG.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return WritePng(path, image);
}

} // namespace eng
