#include "engine/render/screen_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera_math.h"
#include "engine/render/cosmetic_reach.h"
#include "engine/render/render_lists.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_environment.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f};
    bool valid = false;
};

Bounds BoundsOf(const MeshData& data) {
    Bounds b;
    if (data.positions.empty()) return b;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : data.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    b.center = (lo + hi) * 0.5f;
    b.half = (hi - lo) * 0.5f;
    b.valid = true;
    return b;
}

// Primitives are made once per name to learn their extent; mesh assets are
// measured once per asset (the weak pointer tells a new asset at a freed
// one's address apart).
const Bounds& MeshBounds(const MeshRenderer& r) {
    if (const MeshAsset* asset = r.meshAsset.get()) {
        static std::unordered_map<const MeshAsset*, std::pair<std::weak_ptr<const MeshAsset>, Bounds>> assets;
        auto it = assets.find(asset);
        if (it == assets.end() || it->second.first.expired())
            it = assets.insert_or_assign(asset, std::make_pair(std::weak_ptr<const MeshAsset>(r.meshAsset.asset),
                                                               BoundsOf(asset->data))).first;
        return it->second.second;
    }
    static std::unordered_map<std::string, Bounds> primitives;
    auto it = primitives.find(r.mesh);
    if (it == primitives.end()) {
        MeshData data;
        Bounds b;
        if (MakePrimitive(r.mesh, data)) b = BoundsOf(data);
        it = primitives.emplace(r.mesh, b).first;
    }
    return it->second;
}

uint64_t IdOf(const Object* o) {
    if (!o) return 0;
    const SlotRef s = Handle<Object>(const_cast<Object*>(o)).Ref();
    return (static_cast<uint64_t>(s.index) << 32) | s.generation;
}

glm::vec3 Forward(const CameraView& c) { return c.rotation * glm::vec3(0, 0, 1); }

bool Tagged(const Object& o) {
    constexpr std::string_view kUntagged = "Untagged";
    const std::string& tag = o.tag();
    return !tag.empty() && std::string_view(tag) != kUntagged;
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

// Slab test of a ray against a box given by its centre and half-axes; the
// distance along the ray of the first crossing, or a negative number.
float RayBox(const glm::vec3& origin, const glm::vec3& dir, const SeenObject& o) {
    float tMin = 0.0f, tMax = std::numeric_limits<float>::max();
    const glm::vec3 rel = o.center - origin;
    for (const glm::vec3& axis : o.halfAxes) {
        const float len = glm::length(axis);
        // A flat box (a plane, a decal) still has a face to hit: give it a hair of thickness.
        const float half = std::max(len, 1e-3f);
        const glm::vec3 n = len > 1e-6f ? axis / len : glm::vec3(0.0f);
        if (len <= 1e-6f) continue;
        const float e = glm::dot(n, rel), f = glm::dot(n, dir);
        if (std::fabs(f) < 1e-9f) {
            if (std::fabs(e) > half) return -1.0f;
            continue;
        }
        float t1 = (e - half) / f, t2 = (e + half) / f;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1.0f;
    }
    return tMin;
}

// The six planes of the view's frustum (inside where dot(plane, point) >= 0),
// read off the view-projection's rows.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// glm's matrix times vector, the same products summed in the same order,
// in line (the library's own is a call, four a box).
inline glm::vec4 Times(const glm::mat4& m, const glm::vec4& v) {
    glm::vec4 r;
    for (int i = 0; i < 4; ++i) r[i] = (m[0][i] * v.x + m[1][i] * v.y) + (m[2][i] * v.z + m[3][i] * v.w);
    return r;
}

// What every box of a frame is tested against: the camera, its frustum,
// the fog's end and the frame.
struct Sight {
    const CameraView* cam = nullptr;
    std::array<glm::vec4, 6> planes{};
    glm::vec3 fwd{0.0f};
    // How far from the eye anything is taken in (0: no limit): the renderer
    // leaves out what lies wholly beyond the fog's end (and what is wholly
    // see-through); a reader attending to the near ground stops nearer.
    float reach = 0.0f;
    ScreenRect frame;
};

Sight SightOf(World& world, const ScreenView& out) {
    Sight s;
    s.cam = &out.camera;
    s.planes = FrustumPlanes(out.viewProjection);
    s.fwd = Forward(out.camera);
    // The lists are the world's own: no other world's renderers are in them.
    RenderLists& lists = RenderLists::Of(world);
    if (!lists.environments.Items().empty()) {
        const SceneEnvironment* e = lists.environments.Items().front();
        if (e->fogEnd > e->fogStart) s.reach = e->fogEnd;
    }
    if (out.attention > 0.0f) s.reach = s.reach > 0.0f ? std::min(s.reach, out.attention) : out.attention;
    s.frame = {{0.0f, 0.0f}, glm::vec2(out.size)};
    return s;
}

// Measures the box again when the renderer in this place of the list, its
// object, its mesh or its transform changed (sameItems: the list has the
// same renderers in the same places as when the box was kept). True when
// it did.
bool Refresh(SeenBoxMemo& box, const MeshRenderer& r, bool sameItems) {
    const void* asset = r.meshAsset.get();
    if (sameItems && box.renderer == &r) {
        // The same renderer in the same place: its transform is the one kept.
        if (box.stamp == static_cast<const Transform*>(box.transform)->changeStamp() && box.asset == asset && box.mesh == r.mesh)
            return false;
    } else if (box.renderer == &r && box.object == IdOf(&r.object()) && box.stamp == r.transform().changeStamp() &&
               box.asset == asset && box.mesh == r.mesh) {
        box.transform = &r.transform();
        return false;
    }
    const Transform& t = r.transform();
    const bool sameRenderer = box.renderer == &r && box.object == IdOf(&r.object());
    if (!sameRenderer) box.thing = nullptr;
    // Only the transform moved (the runner's parts, look after look): the
    // mesh's extent is the one found last time.
    const bool sameMesh = sameRenderer && box.bounds && box.asset == asset && box.mesh == r.mesh;
    const Bounds& b = sameMesh ? *static_cast<const Bounds*>(box.bounds) : MeshBounds(r);
    box.bounds = &b;
    box.renderer = &r;
    box.transform = &t;
    box.object = IdOf(&r.object());
    box.stamp = t.changeStamp();
    box.asset = asset;
    if (!sameMesh) box.mesh = r.mesh;
    box.valid = b.valid;
    if (b.valid) {
        const glm::mat4& model = t.localToWorld();
        box.center = glm::vec3(model * glm::vec4(b.center, 1.0f));
        for (int i = 0; i < 3; ++i) box.halfAxes[i] = glm::vec3(model[i]) * b.half[i];
        box.radius = glm::length(box.halfAxes[0]) + glm::length(box.halfAxes[1]) + glm::length(box.halfAxes[2]);
    }
    return true;
}

// The nearest object up the hierarchy that carries a tag (itself when none does).
const Object& ThingOf(SeenBoxMemo& box, const Object& o) {
    const uint64_t tags = Object::TagChanges(), links = Object::HierarchyStamp();
    if (box.thing && box.thingTags == tags && box.thingLinks == links) return *box.thing;
    const Object* thing = &o;
    while (thing && !Tagged(*thing)) thing = thing->parent();
    if (!thing) thing = &o;
    box.thing = thing;
    box.thingTags = tags;
    box.thingLinks = links;
    return *thing;
}

std::string_view TagOf(const Object& thing) {
    return thing.tag().empty() ? std::string_view("Untagged") : std::string_view(thing.tag());
}

// The box-by-box test and projection: whatever the cells passed on comes
// through here, and so does every box of a whole view.
void SeeOne(const MeshRenderer& r, SeenBoxMemo& box, const Sight& s, std::string_view onlyThingTag, ScreenView& out) {
    if (r.material.color.a <= 0.0f || !box.valid) return;
    const CameraView& cam = *s.cam;
    const float boxDepth = glm::dot(box.center - cam.position, s.fwd);
    // Wholly behind the camera or beyond its far plane: not worth projecting.
    const float radius = box.radius;
    if (boxDepth + radius <= cam.nearPlane || boxDepth - radius > cam.farPlane) return;
    if (s.reach > 0.0f && glm::distance(box.center, cam.position) > s.reach + radius) return;
    for (const glm::vec4& plane : s.planes)
        if (glm::dot(glm::vec3(plane), box.center) + plane.w < -radius) return;
    const Object& o = r.object();
    const Object& thing = ThingOf(box, o);
    const std::string_view thingTag = TagOf(thing);
    if (!onlyThingTag.empty() && thingTag != onlyThingTag) return;
    // The projection is linear before its divide: the centre and the
    // three half-axes are carried through the matrix once, and each
    // corner is their sum (four products a box, not eight).
    const glm::vec4 clipCentre = Times(out.viewProjection, glm::vec4(box.center, 1.0f));
    glm::vec4 clipAxis[3];
    float depthAxis[3];
    for (int i = 0; i < 3; ++i) {
        clipAxis[i] = Times(out.viewProjection, glm::vec4(box.halfAxes[i], 0.0f));
        depthAxis[i] = glm::dot(box.halfAxes[i], s.fwd);
    }
    // The eight corners side by side, one array a number, so the compiler
    // works four corners at a time; each corner's sums and divide are the
    // same operations in the same order as one corner alone.
    static constexpr float kSignX[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    static constexpr float kSignY[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    static constexpr float kSignZ[8] = {-1, 1, -1, 1, -1, 1, -1, 1};
    float depth[8], px[8], py[8], pw[8];
    const glm::vec2 half(out.size);
    for (int c = 0; c < 8; ++c) {
        depth[c] = boxDepth + depthAxis[0] * kSignX[c] + depthAxis[1] * kSignY[c] + depthAxis[2] * kSignZ[c];
        const float x = clipCentre.x + clipAxis[0].x * kSignX[c] + clipAxis[1].x * kSignY[c] + clipAxis[2].x * kSignZ[c];
        const float y = clipCentre.y + clipAxis[0].y * kSignX[c] + clipAxis[1].y * kSignY[c] + clipAxis[2].y * kSignZ[c];
        pw[c] = clipCentre.w + clipAxis[0].w * kSignX[c] + clipAxis[1].w * kSignY[c] + clipAxis[2].w * kSignZ[c];
        px[c] = (x / pw[c] * 0.5f + 0.5f) * half.x;
        py[c] = (y / pw[c] * 0.5f + 0.5f) * half.y;
    }
    // The bounds are kept in four numbers, not two vectors in memory (the
    // same minima and maxima, taken as glm takes them).
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -std::numeric_limits<float>::max(), maxY = maxX;
    int inFront = 0;
    float nearest = std::numeric_limits<float>::max();
    for (int c = 0; c < 8; ++c) {
        nearest = std::min(nearest, depth[c]);
        // Behind the near plane or the eye: projects nowhere.
        if (depth[c] <= cam.nearPlane || pw[c] <= 0.0f) continue;
        ++inFront;
        minX = std::min(minX, px[c]);
        minY = std::min(minY, py[c]);
        maxX = std::max(maxX, px[c]);
        maxY = std::max(maxY, py[c]);
    }
    ScreenRect rect{{minX, minY}, {maxX, maxY}};
    if (inFront == 0 || nearest > cam.farPlane) return;
    // Corners behind the camera project nowhere: a box reaching behind it
    // (the floor under the camera) runs to the frame's bottom edge.
    if (inFront < 8) rect.min.y = std::min(rect.min.y, 0.0f);
    const ScreenRect shown = Intersect(rect, s.frame);
    if (shown.size().x <= 0.0f || shown.size().y <= 0.0f) return;

    SeenObject& seen = out.objects.emplace_back();
    seen.screen = shown;
    seen.center = box.center;
    for (int i = 0; i < 3; ++i) seen.halfAxes[i] = box.halfAxes[i];
    seen.depth = boxDepth;
    seen.id = IdOf(&o);
    seen.name = o.name();
    seen.layer = o.layer();
    seen.color = r.material.color;
    seen.thing = thing.name();
    seen.thingTag = thingTag;
    seen.thingId = IdOf(&thing);
    if (const Object* p = o.parent()) {
        seen.parent = p->name();
        seen.parentId = IdOf(p);
        if (const Object* g = p->parent()) {
            seen.grandparent = g->name();
            seen.grandparentId = IdOf(g);
        }
    }
}

void SortByDepth(ScreenView& out) {
    // The boxes come in the list's order whatever was spared, so equal
    // depths come out in the same order too. The sort runs on the depths
    // alone: its steps hang only on the comparisons, so the objects end in
    // the places they would take sorted whole, without being moved about.
    std::vector<std::pair<float, uint32_t>>& keys = out.memory.byDepth;
    keys.clear();
    for (size_t i = 0; i < out.objects.size(); ++i) keys.emplace_back(out.objects[i].depth, static_cast<uint32_t>(i));
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SeenObject>& sorted = out.memory.sorted;
    sorted.clear();
    for (const auto& k : keys) sorted.push_back(out.objects[k.second]);
    out.objects.swap(sorted);
}

// A box that has not moved for this many whole looks is filed in a cell;
// one that moves leaves its cell at once.
constexpr uint32_t kStillLooks = 2;

// Brings every kept box up to date with the world's list. look: a whole
// look, which counts how long boxes have stood still.
void MatchList(const std::vector<MeshRenderer*>& meshes, uint64_t version, const void* list, SeenMemory& m, bool look) {
    if (m.list != list) {
        m = SeenMemory{};
        m.list = list;
    }
    // Cells left empty behind a track that moved on are dropped all at once,
    // the boxes filed again as they are seen standing still.
    if (m.cells.cellCount() > 4 * meshes.size() + 64) {
        m.cells.Clear();
        for (SeenBoxMemo& box : m.boxes) {
            box.cell = -1;
            box.stillLooks = 0;
        }
    }
    const bool sameItems = m.version == version && m.boxes.size() == meshes.size();
    for (size_t i = meshes.size(); i < m.boxes.size(); ++i)
        if (m.boxes[i].cell >= 0) m.cells.Remove(m.boxes[i].cell, static_cast<uint32_t>(i));
    m.boxes.resize(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        SeenBoxMemo& box = m.boxes[i];
        const MeshRenderer& r = *meshes[i];
        // Most boxes of a look stand still: the test for that is kept here, in the loop.
        const bool still = sameItems && box.renderer == &r &&
                           box.stamp == static_cast<const Transform*>(box.transform)->changeStamp() &&
                           box.asset == r.meshAsset.get() && box.mesh == r.mesh;
        if (!still && Refresh(box, r, sameItems)) {
            if (box.cell >= 0) m.cells.Remove(box.cell, static_cast<uint32_t>(i));
            box.cell = -1;
            box.stillLooks = 0;
        } else if (look && box.cell < 0 && box.valid && ++box.stillLooks >= kStillLooks) {
            box.cell = m.cells.Add(static_cast<uint32_t>(i), box.center, box.radius);
        }
    }
    m.version = version;
}

void SeeObjects(World& world, ScreenView& out, std::string_view onlyThingTag) {
    const Sight s = SightOf(world, out);
    RenderLists& lists = RenderLists::Of(world);
    const std::vector<MeshRenderer*>& meshes = lists.meshes.Items();
    const uint64_t version = lists.meshes.version();
    SeenMemory& m = out.memory;
    if (onlyThingTag.empty()) {
        MatchList(meshes, version, &lists.meshes, m, true);
        // What moves is tested box by box; what stands still, cell by cell.
        m.maybeSeen.assign((meshes.size() + 63) / 64, 0);
        for (size_t i = 0; i < meshes.size(); ++i)
            if (m.boxes[i].cell < 0 && m.boxes[i].valid) m.maybeSeen[i / 64] |= uint64_t{1} << (i % 64);
        m.cells.ForEachMaybeSeen(s.planes, s.cam->position, s.reach,
                                 [&](uint32_t i) { m.maybeSeen[i / 64] |= uint64_t{1} << (i % 64); });
        for (size_t w = 0; w < m.maybeSeen.size(); ++w)
            for (uint64_t bits = m.maybeSeen[w]; bits; bits &= bits - 1) {
                const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
                SeeOne(*meshes[i], m.boxes[i], s, onlyThingTag, out);
            }
    } else {
        // One thing alone: its boxes are listed once, and again only when
        // the list, a tag or a parent link anywhere changed.
        const uint64_t tags = Object::TagChanges(), links = Object::HierarchyStamp();
        if (m.list != &lists.meshes || m.version != version || m.onlyVersion != version || m.onlyTag != onlyThingTag ||
            m.onlyTags != tags || m.onlyLinks != links) {
            MatchList(meshes, version, &lists.meshes, m, false);
            m.onlyBoxes.clear();
            for (size_t i = 0; i < meshes.size(); ++i)
                if (TagOf(ThingOf(m.boxes[i], meshes[i]->object())) == onlyThingTag) m.onlyBoxes.push_back(static_cast<uint32_t>(i));
            m.onlyTag = std::string(onlyThingTag);
            m.onlyVersion = version;
            m.onlyTags = tags;
            m.onlyLinks = links;
        } else {
            for (uint32_t i : m.onlyBoxes) {
                SeenBoxMemo& box = m.boxes[i];
                if (Refresh(box, *meshes[i], true) && box.cell >= 0) {
                    m.cells.Remove(box.cell, i);
                    box.cell = -1;
                    box.stillLooks = 0;
                }
            }
        }
        for (uint32_t i : m.onlyBoxes) SeeOne(*meshes[i], m.boxes[i], s, onlyThingTag, out);
    }
    SortByDepth(out);
}

void SeeObjectsWhole(World& world, ScreenView& out, std::string_view onlyThingTag) {
    const Sight s = SightOf(world, out);
    for (MeshRenderer* r : RenderLists::Of(world).meshes.Items()) {
        SeenBoxMemo box;
        Refresh(box, *r, false);
        SeeOne(*r, box, s, onlyThingTag, out);
    }
    SortByDepth(out);
}

// Texts as rasterised may be taller than their box by the font's line gap
// and descent, which are blank: only more than this share of a line cut off
// at the top or bottom counts as not fitting. Sideways there is no blank
// margin: a pixel too wide cuts a glyph.
constexpr float kBlankLineShare = 0.35f;

void SeeWidgets(World& world, glm::ivec2 drawable, ScreenView& out) {
    UiSystem* ui = UiSystem::Find(world);
    // The widgets are written over last frame's in place: their strings keep
    // their storage, so a frame like the last allocates nothing.
    size_t n = 0;
    if (!ui) {
        out.widgets.clear();
        return;
    }
    // The layout of the frame's picture (the render phase makes it), not a
    // fresh one: laying out again would move what the next frame moves, and
    // a run would play differently with a reader than without. Graphics gone
    // since (a scene loaded after the picture) are no longer seen.
    const ScreenRect frame{{0.0f, 0.0f}, glm::vec2(out.size)};
    for (const UiDrawEntry& e : ui->drawList()) {
        const Graphic* g = e.handle.Get();
        if (!g || g->object().pendingDestroy()) continue;
        glm::vec4 color = g->color.ToVec4();
        color.a *= e.alpha;
        if (color.a <= 0.0f) continue;
        const Image* img = dynamic_cast<const Image*>(g);
        const eng::Text* text = img ? nullptr : dynamic_cast<const eng::Text*>(g);
        if (img) {
            if (img->fillMethod != FillMethod::None && img->fillAmount() <= 0.0f) continue;
        } else if (!text || text->text.empty()) {
            continue;
        }
        ScreenRect rect{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(-std::numeric_limits<float>::max())};
        for (glm::vec2 c : {e.rect.min, e.rect.max, glm::vec2(e.rect.min.x, e.rect.max.y), glm::vec2(e.rect.max.x, e.rect.min.y)}) {
            const glm::vec2 p = e.toScreen.Apply(c);
            rect.min = glm::min(rect.min, p);
            rect.max = glm::max(rect.max, p);
        }
        const ScreenRect shown = Intersect(rect, frame);
        if (shown.size().x <= 0.0f || shown.size().y <= 0.0f) continue;
        SeenWidget& w = n < out.widgets.size() ? out.widgets[n] : out.widgets.emplace_back();
        ++n;
        w.color = color;
        w.isText = text != nullptr;
        w.fill = 1.0f;
        w.sprite.clear();
        w.text.clear();
        if (img) {
            w.fill = img->fillAmount();
            if (img->sprite) w.sprite = img->sprite.name.empty() ? img->sprite->name : img->sprite.name;
        } else {
            w.text = text->text;
        }
        w.screen = rect;
        const Object& o = g->object();
        w.name = o.name();
        w.parent.clear();
        w.grandparent.clear();
        if (const Object* p = o.parent()) {
            w.parent = p->name();
            if (const Object* gp = p->parent()) w.grandparent = gp->name();
        }
        // Part of a button (on its object or above it), as the hit test finds them.
        const Button* button = UiSystem::ButtonAt(const_cast<Object*>(&o));
        w.tappable = button && button->IsInteractable();
        w.fits = true;
        w.textSize = w.boxSize = glm::vec2(0.0f);
        if (text && out.measureTexts) {
            if (ui->TextExtent(e, drawable, w.textSize, w.boxSize)) {
                const float line = text->fontSize * e.canvasScale * (float(drawable.y) / float(out.size.y));
                w.fits = w.textSize.x <= w.boxSize.x + 1.0f && w.textSize.y <= w.boxSize.y + kBlankLineShare * line;
            }
        }
    }
    out.widgets.resize(n);
}

} // namespace

glm::vec3 ScreenView::Project(const glm::vec3& world) const {
    const float depth = glm::dot(world - camera.position, Forward(camera));
    if (depth <= 0.0f) return {0.0f, 0.0f, depth};
    // WorldToScreen's sums with the matrix made once a frame.
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return {0.0f, 0.0f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(size.x), (ndc.y * 0.5f + 0.5f) * float(size.y), depth};
}

const SeenObject* ScreenView::Pick(glm::vec2 pixel, glm::vec3* at) const {
    if (size.x <= 0 || size.y <= 0) return nullptr;
    const float aspect = float(size.x) / float(size.y);
    (void)aspect;
    const glm::mat4 inv = glm::inverse(viewProjection);
    const glm::vec2 ndc = pixel / glm::vec2(size) * 2.0f - 1.0f;
    const glm::vec4 nearH = inv * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farH = inv * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 origin = glm::vec3(nearH) / nearH.w;
    const glm::vec3 dir = glm::normalize(glm::vec3(farH) / farH.w - origin);
    const SeenObject* best = nullptr;
    float bestT = std::numeric_limits<float>::max();
    for (const SeenObject& o : objects) {
        if (!o.screen.Contains(pixel)) continue;
        const float t = RayBox(origin, dir, o);
        if (t >= 0.0f && t < bestT) {
            bestT = t;
            best = &o;
        }
    }
    if (best && at) *at = origin + dir * bestT;
    return best;
}

const SeenWidget* ScreenView::WidgetAt(glm::vec2 pixel) const {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->screen.Contains(pixel)) return &*it;
    return nullptr;
}

const SeenWidget* ScreenView::Widget(const std::string& name, const std::string& parent) const {
    for (const SeenWidget& w : widgets)
        if (w.name == name && (parent.empty() || w.parent == parent)) return &w;
    return nullptr;
}

const SeenWidget* ScreenView::Text(const std::string& text) const {
    for (const SeenWidget& w : widgets)
        if (w.isText && w.text == text) return &w;
    return nullptr;
}

namespace {

template <class SeeObjectsFn>
void See(World& world, glm::ivec2 windowSize, ScreenView& out, glm::ivec2 drawableSize, std::string_view onlyThingTag,
         SeeObjectsFn seeObjects) {
    out.size = windowSize;
    out.objects.clear();
    if (CameraBrain* brain = CameraBrain::Find(world)) out.camera = brain->CurrentView();
    else out.camera = CameraView{};
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        out.widgets.clear();
        return;
    }
    out.viewProjection = ViewProjection(out.camera, float(windowSize.x) / float(windowSize.y));
    // A look at the whole frame sees the look-only motion that tells the
    // player something (the cube line that spins) where a frame drawn from
    // this camera would show it, though nothing is drawn: what stands within
    // a prop's reach of the frustum, no farther than a drawn frame's reach.
    // Ornament (a coin's spin, a sway) is seen where it was left. A view of
    // one thing alone follows the runner, which has neither.
    if (onlyThingTag.empty()) {
        float fogStart = 0.0f, fogEnd = 0.0f;
        if (const auto& envs = RenderLists::Of(world).environments.Items(); !envs.empty()) {
            fogStart = envs.front()->fogStart;
            fogEnd = envs.front()->fogEnd;
        }
        const CosmeticReach r = CosmeticReachOf(out.camera, fogStart, fogEnd);
        world.tweens.ShowCuesInSight(FrustumPlanes(out.viewProjection), kPropReach, r.point, r.radius);
    }
    seeObjects(world, out, onlyThingTag);
    SeeWidgets(world, drawableSize.x > 0 && drawableSize.y > 0 ? drawableSize : windowSize, out);
}

} // namespace

void SeeScreen(World& world, glm::ivec2 windowSize, ScreenView& out, glm::ivec2 drawableSize,
               std::string_view onlyThingTag) {
    See(world, windowSize, out, drawableSize, onlyThingTag, SeeObjects);
}

void SeeScreenWhole(World& world, glm::ivec2 windowSize, ScreenView& out, glm::ivec2 drawableSize,
                    std::string_view onlyThingTag) {
    See(world, windowSize, out, drawableSize, onlyThingTag, SeeObjectsWhole);
}

} // namespace eng
