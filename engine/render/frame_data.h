#pragma once
// Plain data that describes one frame to a Renderer. Nothing here knows about
// scene objects: whoever owns the scene flattens it into a FrameData each frame.
//
// World convention: Y up, +Z forward, left-handed, so +X is to the right of a
// camera that looks along +Z with Y up (+90 degrees about Y turns +Z to +X).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <vector>

namespace eng {

// Ids handed out by a Renderer. 0 always means "none".
using MeshId = uint32_t;
using TextureId = uint32_t;

// Triangle list. Flat-shaded meshes repeat a vertex for every face it belongs
// to, so each face carries its own normal. Triangles wind counter-clockwise
// seen from outside when the cross product is taken right-handed, i.e.
// cross(b - a, c - a) points out of the surface; the renderer accounts for the
// mirrored world.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // one per position
    std::vector<glm::vec4> colors;    // empty, or one per position (multiplies the material colour)
    std::vector<uint32_t> indices;    // three per triangle
};

// One level of a shape drawn at several triangle counts. Levels go finest
// first; each later one stands in for the one before it while the item's
// bounding sphere spans fewer than `below` pixels on screen (or texels of the
// shadow map). Coarser levels should lie inside the finer ones (their corners
// a subset of the finer corners), so a coarse caster never shadows the finer
// surface drawn in the view.
struct MeshLevel {
    MeshData mesh;
    float below = 0.0f; // ignored on the finest level
};

struct Material {
    glm::vec4 color{1.0f};            // alpha below 1 draws in the transparent pass
    bool lit = true;                  // false: colour as is, no light, no shadow
    glm::vec3 emissive{0.0f};         // added after lighting

    bool Transparent() const { return color.a < 1.0f; }
};

struct DrawItem {
    MeshId mesh = 0;
    Material material;
    glm::mat4 model{1.0f};
    bool castShadow = true;
};

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // the camera looks along its local +Z, local +Y up
    float fovYDegrees = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
};

struct Environment {
    // The direction the light travels (from the sun toward the ground).
    glm::vec3 lightDirection{-0.35f, -0.85f, 0.4f};
    glm::vec3 lightColor{1.0f, 0.97f, 0.92f};
    float lightIntensity = 0.7f;

    bool shadows = true;
    float shadowStrength = 0.75f;   // 1: shadowed surfaces get ambient light only
    float shadowDistance = 40.0f;   // shadows are drawn this far ahead of the camera

    // Hemisphere ambient: up-facing surfaces get the sky colour, down-facing the ground colour.
    // Sky ambient plus full sun makes about 1 on an up-facing surface, so white stays white, not clipped.
    glm::vec3 ambientSky{0.40f, 0.44f, 0.52f};
    glm::vec3 ambientGround{0.30f, 0.27f, 0.30f};

    // Linear distance fog. Items wholly beyond fogEnd are not drawn at all:
    // keep fogColor close to skyHorizon and they fade into the sky unseen.
    glm::vec3 fogColor{0.80f, 0.90f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;          // fogEnd <= fogStart turns fog off

    glm::vec3 skyTop{0.33f, 0.62f, 0.98f};
    glm::vec3 skyHorizon{0.80f, 0.90f, 1.0f};

    float vignetteIntensity = 0.0f; // 0..1; 0 skips the pass
    glm::vec3 vignetteColor{0.0f};
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left/Right; Vertical: Bottom/Top;
// Radial360: the side of the rectangle the sweep starts from.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

// One rectangle of the 2D pass, in framebuffer pixels with the origin at the
// bottom-left corner, Y up.
struct UiQuad {
    glm::vec2 center{0.0f};     // where the pivot lands
    glm::vec2 size{0.0f};
    float rotation = 0.0f;      // radians, counter-clockwise on screen, about the pivot
    glm::vec2 pivot{0.5f};      // 0..1 inside the rectangle; (0,0) is its bottom-left corner
    TextureId texture = 0;      // 0: plain white
    glm::vec4 tint{1.0f};
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1; v0 is the bottom row of the image
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;    // 0..1
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // Radial360 only
};

// A textured rectangle in the world (world-space text): the square
// [-0.5, 0.5]^2 of the model's XY plane, its picture facing -Z (a camera
// looking along +Z reads it), the image's top row at +Y. Unlit and blended
// over the scene after the transparent items, hidden by what stands in front.
struct WorldQuad {
    glm::mat4 model{1.0f};
    TextureId texture = 0;  // 0: plain white
    glm::vec4 tint{1.0f};
};

struct FrameData {
    CameraView camera;
    Environment env;
    std::vector<DrawItem> items;
    std::vector<WorldQuad> worldQuads;
    std::vector<UiQuad> ui;     // painter's order, over the scene and the vignette
};

} // namespace eng
