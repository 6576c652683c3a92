/*
 * Draws textured quads placed in the world, blended over what the framebuffer already holds. Init
 * builds the program and one shared unit square; Draw sorts the frame's quads by depth, sets the
 * uniforms they share, then issues a draw for each visible one with its own matrix, tint and
 * texture. Colours stay premultiplied from texture to blend, and the shaders, fog and blend
 * function all depend on that. SetVignetteUniforms stands apart from the class so that other
 * passes can fill the same uniforms.
 */
#include "engine/render/gl_world_quads.h"

#include "engine/render/gl_texture_store.h"
#include "engine/render/shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace eng {
namespace {

// The corner (-0.5, 0.5) gets texture coordinate (0, 0), in the first row uploaded. A tint of (1,
// 0.5, 0, 0.5) is passed on as (0.5, 0.25, 0, 0.5).
const char* const kWorldQuadVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec3 vWorld;
// Flat, not read as uniforms by the fragments (see the scene's vertex shader
// in shaders.cpp): the tint premultiplied, the fog and the camera.
flat out vec4 vTint;
flat out vec4 vFogColor;         // colour, 1 / fog length
flat out vec4 vCamera;           // position, fog start
void main() {
    vec4 world = uModel * vec4(aCorner, 0.0, 1.0);
    vWorld = world.xyz;
    // Textures are uploaded top row first; the face looks toward -Z, so a
    // camera looking along +Z sees +X to its right.
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vTint = vec4(uTint.rgb * uTint.a, uTint.a);
    vFogColor = vec4(uFogColor, uFog.y);
    vCamera = vec4(uCameraPosition, uFog.x);
    gl_Position = uViewProj * world;
}
)";

// The fog colour is scaled by the texel's alpha before mixing, so a fully transparent texel still
// adds nothing at full fog; otherwise distant labels would show as fog-coloured rectangles.
const char* const kWorldQuadFragment = R"(
in vec2 vUv;
in vec3 vWorld;
flat in vec4 vTint;
flat in vec4 vFogColor;
flat in vec4 vCamera;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv) * vTint;
    // Premultiplied: fog and vignette act on the colour the quad adds.
    float fog = clamp((distance(vWorld, vCamera.xyz) - vCamera.w) * vFogColor.w, 0.0, 1.0);
    vec3 c = mix(t.rgb, vFogColor.rgb * t.a, fog);
    fragColor = vec4(Vignette(c), t.a);
}
)";

} // namespace

// Writes to the program in use, so call Use on the one that owns these locations first. Both sides
// of size must be non-zero, as their reciprocals are sent.
void SetVignetteUniforms(GLint params, GLint color, const Environment& env, glm::ivec2 size) {
    // The shape follows the screen: stretched with the aspect, corners darkest.
    const float smoothness = 0.2f;
    // Intensity is clamped before scaling: 0.5 sends 1.5, and 2 sends 3.
    glUniform4f(params, glm::clamp(env.vignetteIntensity, 0.0f, 1.0f) * 3.0f, smoothness * 5.0f, 1.0f / float(size.x),
                1.0f / float(size.y));
    glUniform3fv(color, 1, glm::value_ptr(env.vignetteColor));
}

GlWorldQuadPass::~GlWorldQuadPass() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlWorldQuadPass::Init(bool desktopGl, std::string& error) {
    // Text quads cover few pixels: one build, with the vignette.
    const std::string library = std::string(shaders::kVignetteDefine) + shaders::kVignetteLibrary;
    if (!program_.Build("world quads", kWorldQuadVertex, kWorldQuadFragment, desktopGl, error, library.c_str()))
        return false;
    viewProj_ = program_.Uniform("uViewProj");
    model_ = program_.Uniform("uModel");
    tint_ = program_.Uniform("uTint");
    texture_ = program_.Uniform("uTexture");
    fogColor_ = program_.Uniform("uFogColor");
    fog_ = program_.Uniform("uFog");
    camera_ = program_.Uniform("uCameraPosition");
    vignette_ = program_.Uniform("uVignette");
    vignetteColor_ = program_.Uniform("uVignetteColor");

    // The corners run around the square, as the triangle fan in Draw needs: it makes triangles 0,
    // 1, 2 and 0, 2, 3.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call, so Draw only has to bind the vertex
    // array.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

int GlWorldQuadPass::Draw(const FrameData& frame, const glm::mat4& viewProj, glm::ivec2 size,
                          const GlTextureStore& textures) {
    if (frame.worldQuads.empty()) return 0;
    const glm::vec3 eye = frame.camera.position;
    // The camera looks along its local +Z.
    const glm::vec3 forward = frame.camera.rotation * glm::vec3(0, 0, 1);
    order_.clear();
    for (size_t i = 0; i < frame.worldQuads.size(); ++i) {
        // The fourth column of the model matrix is its translation, here the quad's centre.
        const glm::vec3 at(frame.worldQuads[i].model[3]);
        // Depth is measured along the view direction, not as distance from the eye. With the eye
        // at z = 0 looking along +Z, quads at z = 5 and z = 12 get depths 5 and 12, and the one at
        // 12 is drawn first.
        order_.push_back({glm::dot(at - eye, forward), i});
    }
    // Far to near, and the submission order between equals, so overlapping
    // labels draw the same way every frame.
    std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    program_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(texture_, 0);
    const Environment& env = frame.env;
    const bool fogOn = env.fogEnd > env.fogStart;
    glUniform3fv(fogColor_, 1, glm::value_ptr(env.fogColor));
    // Start 20 and end 60 send a scale of 1/40, so a point 30 away is (30 - 20) / 40 = 0.25
    // fogged. When the end is not beyond the start the scale is 0, which turns fog off and avoids
    // dividing by zero.
    glUniform2f(fog_, env.fogStart, fogOn ? 1.0f / (env.fogEnd - env.fogStart) : 0.0f);
    glUniform3fv(camera_, 1, glm::value_ptr(eye));
    SetVignetteUniforms(vignette_, vignetteColor_, env, size);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth writes stay off on return, and glClear obeys this mask too, so they must be on again
    // before the depth buffer is next cleared.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // readable (mirrored) from behind too
    glEnable(GL_BLEND);
    // The colour is added as it is, having been multiplied by alpha already, and the framebuffer's
    // own alpha is left unchanged.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    int draws = 0;
    for (const auto& [depth, index] : order_) {
        const WorldQuad& q = frame.worldQuads[index];
        // Skipped quads are not counted in the result.
        if (q.tint.a <= 0.0f) continue;
        glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(q.model));
        glUniform4fv(tint_, 1, glm::value_ptr(q.tint));
        glBindTexture(GL_TEXTURE_2D, textures.Get(q.texture));
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        ++draws;
    }
    glBindVertexArray(0);
    return draws;
}

} // namespace eng
