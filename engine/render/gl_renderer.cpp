// The GL ES 3.0 renderer. One frame, in order:
//   shadow map (depth only, from the light) -> depth cleared -> opaque scene ->
//   sky where nothing was drawn -> transparent items far to near -> world quads (text)
//   -> (a scene drawn smaller than a large window stretched over it) -> UI.
// The sky goes after the opaque pass so it only shades uncovered pixels. The
// vignette is multiplied in by the scene and sky shaders, so it lies under the UI.
#include "engine/render/camera_math.h"
#include "engine/render/draw_batcher.h"
#include "engine/render/gl_headers.h"
#include "engine/render/gl_mesh_store.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_scene_program.h"
#include "engine/render/gl_scene_target.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/gl_texture_store.h"
#include "engine/render/gl_world_quads.h"
#include "engine/render/renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/ui_geometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace eng {
namespace {

const char* GlErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

// Texture units: the shadow map keeps unit 1 so UI textures can use unit 0 freely.
constexpr GLint kShadowUnit = 1;

class GlesRenderer final : public Renderer {
public:
    explicit GlesRenderer(const GlesOptions& options) : options_(options) {}
    ~GlesRenderer() override;

    bool Init();

    MeshId CreateMesh(const MeshData& mesh) override { return meshes_.Create(mesh, instanceBuffer_); }
    MeshId CreateMeshLevels(const std::vector<MeshLevel>& levels) override {
        return meshes_.CreateLevels(levels, instanceBuffer_);
    }
    void DestroyMesh(MeshId id) override { meshes_.Destroy(id); }
    TextureId CreateTexture(int w, int h, const uint8_t* rgba) override { return textures_.Create(w, h, rgba); }
    TextureId CreatePreparedTexture(int w, int h, const uint8_t* rgba, const TextureLevels& prepared) override {
        return prepared.Empty() ? textures_.Create(w, h, rgba) : textures_.CreatePrepared(prepared);
    }
    void UpdateTexture(TextureId id, int w, int h, const uint8_t* rgba) override { textures_.Update(id, w, h, rgba); }
    void DestroyTexture(TextureId id) override { textures_.Destroy(id); }

    bool Render(const FrameData& frame, glm::ivec2 drawableSize) override;
    void FinishStart() override;
    bool ReadPixels(std::vector<uint8_t>& out, int& width, int& height) override;

    const RenderStats& Stats() const override { return stats_; }
    bool Ok() const override { return error_.empty(); }
    const std::string& Error() const override { return error_; }

private:
    void Fail(std::string message);
    bool CheckGl(const char* stage);
    bool BuildPrograms(std::string& error);
    // The scene's four builds (shadows, fog) and the sky's, with or without the vignette.
    // The scene's two builds (without and with shadows) for one choice of
    // fog and vignette; the sky's with or without the vignette.
    bool BuildScene(int fog, int vignette, std::string& error);
    bool BuildSky(int vignette, std::string& error);
    void DrawBatch(const eng::DrawBatch& batch);
    // The scene's batches, each with the build of the scene program it asks
    // for; `shadows` false draws them all without lookups.
    void DrawSceneBatches(const std::vector<eng::DrawBatch>& batches, bool shadows);
    void UseSceneProgram(const SceneProgram& p);
    void ShadowPass(const ShadowFit& fit);
    void ScenePass(const FrameData& frame, const glm::mat4& viewProj, const ShadowFit* fit, glm::ivec2 size);
    void SkyPass(const FrameData& frame, const glm::mat4& viewProj, glm::ivec2 size);
    void SetVignette(GLint params, GLint color, const Environment& env, glm::ivec2 size);
    void UiPass(const FrameData& frame, glm::ivec2 size);
    // The size this frame's scene is drawn at, its framebuffer made ready
    // when that is smaller than the window; the window's size where it
    // cannot be (a multisampled window takes no stretch from a plain one).
    glm::ivec2 SceneSize(glm::ivec2 window);

    GlesOptions options_;
    bool desktopGl_ = false;
    // Scene and sky programs by [shadows][fog][vignette] and [vignette].
    SceneProgram scene_[2][2][2];
    GlProgram sky_[2];
    GlProgram depth_, ui_;
    struct SkyUniforms {
        GLint inverse = -1, camera = -1, top = -1, horizon = -1, vignette = -1, vignetteColor = -1;
    } skyUniforms_[2];
    GLint depthViewProj_ = -1, uiScreen_ = -1, uiTexture_ = -1;

    // What the scene programs are given this frame, set on each as it comes into use.
    struct SceneUniforms {
        glm::mat4 viewProj{1.0f}, shadowMatrix{1.0f};
        float normalOffset = 0.0f, shadowStrength = 0.0f;
        glm::vec3 toward{0.0f}, light{0.0f}, cameraPosition{0.0f};
        const Environment* env = nullptr;
        glm::ivec2 size{0, 0};
    } sceneUniforms_;
    bool vignette_ = false; // the frame draws a vignette: the builds with it
    // The builds left out of the start (FinishStart) are made. Until then
    // items nearer than the fog draw with the fog builds too, to the same
    // bytes: with a cold shader cache each build costs a compile, at its link
    // and again at its first draw, and the first frame need not wait for more
    // of them than it must.
    bool laterBuildsMade_ = false;
    const SceneProgram* sceneInUse_ = nullptr;

    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint uiVao_ = 0, uiBuffer_ = 0;
    // Bilinear, no mip levels: for interface quads shown at their texture's
    // size or larger, where the mip-mapped filter would read level 0 alone
    // anyway, after working out which level for every pixel.
    GLuint uiLevelZero_ = 0;
    GlMeshStore meshes_;
    GlTextureStore textures_;
    GlShadowMap shadowMap_;
    GlWorldQuadPass worldQuads_;
    bool shadowsAvailable_ = false;
    // A large window's scene, drawn smaller; off for good once the driver
    // refuses its framebuffer (scenes are then drawn at the window's size).
    GlSceneTarget sceneTarget_;
    bool sceneTargetRefused_ = false;

    DrawBatcher batcher_;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;

    RenderStats stats_;
    glm::ivec2 lastSize_{0, 0};
    GLint targetFramebuffer_ = 0;
    // Where this frame's 3D scene goes: the target, or the scene target.
    GLuint sceneFramebuffer_ = 0;
    std::string error_;
};

GlesRenderer::~GlesRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (uiBuffer_) glDeleteBuffers(1, &uiBuffer_);
    if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (uiLevelZero_) glDeleteSamplers(1, &uiLevelZero_);
}

void GlesRenderer::Fail(std::string message) {
    if (!error_.empty()) return; // the first failure is the one worth reading
    error_ = "renderer: " + std::move(message);
    std::fprintf(stderr, "%s\n", error_.c_str());
}

bool GlesRenderer::CheckGl(const char* stage) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return true;
    // Drain the queue so a later check does not blame the next stage.
    while (glGetError() != GL_NO_ERROR) {
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s (0x%04X) during %s", GlErrorName(e), e, stage);
    Fail(buf);
    return false;
}

bool GlesRenderer::Init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        Fail("no current GL context");
        return false;
    }
    desktopGl_ = std::strncmp(version, "OpenGL ES", 9) != 0;

    std::string err;
    if (!BuildPrograms(err)) {
        Fail(err);
        return false;
    }

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glEnableVertexAttribArray(shaders::kUiPosition);
    glVertexAttribPointer(shaders::kUiPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(shaders::kUiUv);
    glVertexAttribPointer(shaders::kUiUv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(shaders::kUiColor);
    glVertexAttribPointer(shaders::kUiColor, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    glGenSamplers(1, &uiLevelZero_);
    glSamplerParameteri(uiLevelZero_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uiLevelZero_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(uiLevelZero_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiLevelZero_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Without a usable shadow map the game still draws, only without shadows.
    shadowsAvailable_ = shadowMap_.Create(options_.shadowMapSize, err);
    if (!shadowsAvailable_) std::fprintf(stderr, "renderer: %s; drawing without shadows\n", err.c_str());
    return CheckGl("renderer setup");
}

// Every program the renderer draws with is made here, at start: the one
// place to build them early from. The builds with the vignette, which a
// game's first frame does not draw with, and those without fog, which it can
// do without, come right after that frame (FinishStart), or with the first
// frame that draws a vignette if one does sooner; no other frame links a
// program on the way.
bool GlesRenderer::BuildPrograms(std::string& err) {
    if (!BuildScene(1, 0, err) || !BuildSky(0, err)) return false;
    if (!depth_.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, desktopGl_, err) ||
        !ui_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, desktopGl_, err) || !worldQuads_.Init(desktopGl_, err) ||
        !sceneTarget_.Init(desktopGl_, err))
        return false;
    depthViewProj_ = depth_.Uniform("uViewProj");
    uiScreen_ = ui_.Uniform("uScreenSize");
    uiTexture_ = ui_.Uniform("uTexture");
    return true;
}

bool GlesRenderer::BuildScene(int fog, int vignette, std::string& err) {
    for (int shadows = 0; shadows < 2; ++shadows)
        if (!scene_[shadows][fog][vignette].Build(shadows != 0, fog != 0, vignette != 0, desktopGl_, err))
            return false;
    return true;
}

bool GlesRenderer::BuildSky(int vignette, std::string& err) {
    const std::string library = std::string(vignette ? shaders::kVignetteDefine : "") + shaders::kVignetteLibrary;
    GlProgram& sky = sky_[vignette];
    if (!sky.Build(vignette ? "sky with vignette" : "sky", shaders::kSkyVertex, shaders::kSkyFragment, desktopGl_, err,
                   library.c_str()))
        return false;
    skyUniforms_[vignette] = {sky.Uniform("uInverseViewProj"), sky.Uniform("uCameraPosition"),
                              sky.Uniform("uSkyTop"),          sky.Uniform("uSkyHorizon"),
                              sky.Uniform("uVignette"),        sky.Uniform("uVignetteColor")};
    return true;
}

void GlesRenderer::FinishStart() {
    if (!error_.empty() || laterBuildsMade_) return;
    std::string err;
    if (!BuildScene(0, 0, err) || !BuildScene(0, 1, err) || !BuildScene(1, 1, err) || !BuildSky(1, err)) {
        Fail(err);
        return;
    }
    laterBuildsMade_ = true;
}

void GlesRenderer::DrawBatch(const eng::DrawBatch& b) {
    const GlMesh* mesh = meshes_.Find(b.mesh);
    if (!mesh) return;
    glBindVertexArray(mesh->vao);
    GlMeshStore::PointInstances(instanceBuffer_, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, mesh->indexType, nullptr, GLsizei(b.instanceCount));
    ++stats_.drawCalls;
    stats_.triangles += int64_t(mesh->indexCount / 3) * b.instanceCount;
}

void GlesRenderer::ShadowPass(const ShadowFit& fit) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.Framebuffer());
    glViewport(0, 0, shadowMap_.Size(), shadowMap_.Size());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only faces toward the light go into the map (half the triangles); a
    // plane casts from its lit side. The light's view is not mirrored, so
    // front faces wind counter-clockwise here. The slope-scaled offset plus
    // the receivers' normal offset keep faces from self-shadowing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(fit.viewProj));
    const int64_t before = stats_.triangles;
    for (const eng::DrawBatch& b : batcher_.Shadow()) DrawBatch(b);
    stats_.shadowTriangles = stats_.triangles - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
}

void GlesRenderer::UseSceneProgram(const SceneProgram& p) {
    if (sceneInUse_ == &p) return;
    sceneInUse_ = &p;
    const SceneUniforms& u = sceneUniforms_;
    const Environment& env = *u.env;
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(u.viewProj));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(u.shadowMatrix));
    glUniform1f(p.shadowNormalOffset, u.normalOffset);
    glUniform3fv(p.lightToward, 1, glm::value_ptr(u.toward));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(u.light));
    glUniform3fv(p.ambientSky, 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(p.ambientGround, 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(env.fogColor));
    bool fogOn = env.fogEnd > env.fogStart;
    glUniform2f(p.fog, env.fogStart, fogOn ? 1.0f / (env.fogEnd - env.fogStart) : 0.0f);
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(u.cameraPosition));
    glUniform1i(p.shadowMap, kShadowUnit);
    glUniform1f(p.shadowStrength, u.shadowStrength);
    SetVignette(p.vignette, p.vignetteColor, env, u.size);
}

void GlesRenderer::DrawSceneBatches(const std::vector<eng::DrawBatch>& batches, bool shadows) {
    const int vignette = vignette_ ? 1 : 0;
    for (const eng::DrawBatch& b : batches) {
        UseSceneProgram(scene_[shadows && b.shadowed ? 1 : 0][b.fogged || !laterBuildsMade_ ? 1 : 0][vignette]);
        DrawBatch(b);
    }
}

void GlesRenderer::ScenePass(const FrameData& frame, const glm::mat4& viewProj, const ShadowFit* fit, glm::ivec2 size) {
    const Environment& env = frame.env;
    SceneUniforms& u = sceneUniforms_;
    u.env = &env;
    u.size = size;
    u.viewProj = viewProj;
    u.toward = glm::length(env.lightDirection) > 0.0f ? -glm::normalize(env.lightDirection) : glm::vec3(0, 1, 0);
    // Depth-range and [-1,1] to [0,1] texture space in one matrix.
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    u.shadowMatrix = fit ? bias * fit->viewProj : glm::mat4(1.0f);
    u.normalOffset = fit ? fit->texelWorldSize : 0.0f;
    u.light = env.lightColor * env.lightIntensity;
    u.cameraPosition = frame.camera.position;
    u.shadowStrength = glm::clamp(env.shadowStrength, 0.0f, 1.0f);
    sceneInUse_ = nullptr;
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.Texture());
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The mirrored view (see camera_math.h) turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawSceneBatches(batcher_.Opaque(), fit != nullptr);
}

void GlesRenderer::SkyPass(const FrameData& frame, const glm::mat4& viewProj, glm::ivec2 size) {
    const int vignette = vignette_ ? 1 : 0;
    sky_[vignette].Use();
    sceneInUse_ = nullptr;
    const SkyUniforms& u = skyUniforms_[vignette];
    glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(u.inverse, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(u.camera, 1, glm::value_ptr(frame.camera.position));
    glUniform3fv(u.top, 1, glm::value_ptr(frame.env.skyTop));
    glUniform3fv(u.horizon, 1, glm::value_ptr(frame.env.skyHorizon));
    SetVignette(u.vignette, u.vignetteColor, frame.env, size);
    // The triangle sits at the far plane: it only lands where the depth is still clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlesRenderer::SetVignette(GLint params, GLint color, const Environment& env, glm::ivec2 size) {
    SetVignetteUniforms(params, color, env, size);
}

void GlesRenderer::UiPass(const FrameData& frame, glm::ivec2 size) {
    BuildUiGeometry(frame.ui, uiVertices_, uiBatches_);
    if (uiVertices_.empty()) return;
    ui_.Use();
    glUniform2f(uiScreen_, float(size.x), float(size.y));
    glUniform1i(uiTexture_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Textures are premultiplied; destination alpha is left alone so the window stays opaque.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : uiBatches_) {
        glBindTexture(GL_TEXTURE_2D, textures_.Get(b.texture));
        const glm::vec2 texels = b.uvPerPixel * glm::vec2(textures_.Size(b.texture));
        // At one texel a pixel or fewer the mip-mapped filter takes level 0;
        // the hundredth allows for the rounding of sizes and coordinates.
        glBindSampler(0, std::max(texels.x, texels.y) <= 1.01f ? uiLevelZero_ : 0);
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
        ++stats_.drawCalls;
    }
    glBindSampler(0, 0);
}

glm::ivec2 GlesRenderer::SceneSize(glm::ivec2 window) {
    const glm::ivec2 scene = SceneSizeFor(window, options_.sceneMaxPixels);
    if (scene == window || sceneTargetRefused_) return window;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) return window;
    std::string err;
    if (!sceneTarget_.Ensure(scene, err)) {
        std::fprintf(stderr, "renderer: %s; drawing scenes at the window's size\n", err.c_str());
        sceneTargetRefused_ = true;
        return window;
    }
    return scene;
}

bool GlesRenderer::Render(const FrameData& frame, glm::ivec2 size) {
    if (!error_.empty()) return false;
    stats_ = {};
    if (size.x <= 0 || size.y <= 0) return true; // minimised: nothing to draw into
    if (!laterBuildsMade_ && frame.env.vignetteIntensity > 0.0f) {
        FinishStart(); // a vignette before the start's end: its builds now
        if (!error_.empty()) return false;
    }
    lastSize_ = size;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFramebuffer_);
    const glm::ivec2 sceneSize = SceneSize(size);
    sceneFramebuffer_ = sceneSize == size ? GLuint(targetFramebuffer_) : sceneTarget_.Framebuffer();
    stats_.sceneSize = sceneSize;

    // The window's shape, whatever whole pixels the scene was rounded to:
    // the stretch puts the scene's edges on the window's.
    float aspect = float(size.x) / float(size.y);
    glm::mat4 viewProj = ViewProjection(frame.camera, aspect);
    bool shadows = frame.env.shadows && shadowsAvailable_ && frame.env.lightIntensity > 0.0f;
    ShadowFit fit;
    if (shadows) fit = FitShadow(frame.camera, aspect, frame.env, shadowMap_.Size());

    BatchInput input;
    input.viewProj = viewProj;
    input.cameraPosition = frame.camera.position;
    input.cameraForward = frame.camera.rotation * glm::vec3(0, 0, 1);
    if (frame.env.fogEnd > frame.env.fogStart) {
        input.drawDistance = frame.env.fogEnd;
        input.fogStart = frame.env.fogStart;
    }
    input.shadows = shadows;
    input.lightViewProj = fit.viewProj;
    input.pixelsPerUnit = float(sceneSize.y) / (2.0f * std::tan(glm::radians(frame.camera.fovYDegrees) * 0.5f));
    input.shadowTexel = fit.texelWorldSize;
    input.lightDirection = fit.lightDirection;
    input.shadowReach = fit.depth;
    batcher_.Build(frame.items, input, meshes_.Bounds());
    stats_.instances = int(batcher_.VisibleCount());
    stats_.shadowCasters = int(batcher_.ShadowCasterCount());
    stats_.uiQuads = int(frame.ui.size());

    const auto& instances = batcher_.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data(), GL_STREAM_DRAW);

    if (shadows && !batcher_.Shadow().empty()) {
        ShadowPass(fit);
        if (!CheckGl("the shadow pass")) return false;
    } else if (shadows) {
        // Nothing casts: an empty map would still be sampled, so skip the lookups instead.
        shadows = false;
    }

    if (sceneFramebuffer_ != GLuint(targetFramebuffer_)) glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    // Only depth: every pixel gets its colour from an opaque item or from the
    // sky drawn where none stands, and clearing the colour first is a whole
    // screen written for nothing in a software rasteriser.
    glClear(GL_DEPTH_BUFFER_BIT);

    // The intensity the vignette uniforms clamp to: at 0 the builds without one draw the same picture.
    vignette_ = glm::clamp(frame.env.vignetteIntensity, 0.0f, 1.0f) > 0.0f;
    ScenePass(frame, viewProj, shadows ? &fit : nullptr, sceneSize);
    SkyPass(frame, viewProj, sceneSize);
    if (!batcher_.Transparent().empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        DrawSceneBatches(batcher_.Transparent(), shadows);
    }
    if (!CheckGl("the scene pass")) return false;
    stats_.drawCalls += worldQuads_.Draw(frame, viewProj, sceneSize, textures_);
    if (!CheckGl("the world-quad pass")) return false;

    if (sceneFramebuffer_ != GLuint(targetFramebuffer_)) {
        // Every pixel of the window is written, so nothing of the last frame shows through.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(targetFramebuffer_));
        glViewport(0, 0, size.x, size.y);
        sceneTarget_.Stretch(emptyVao_);
        ++stats_.drawCalls;
        if (!CheckGl("stretching the scene over the window")) return false;
    }
    UiPass(frame, size);

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return CheckGl("the 2D pass");
}

bool GlesRenderer::ReadPixels(std::vector<uint8_t>& out, int& width, int& height) {
    width = lastSize_.x;
    height = lastSize_.y;
    out.assign(size_t(width) * size_t(height) * 4, 0);
    if (!error_.empty() || out.empty()) return false;
    std::vector<uint8_t> raw(out.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (!CheckGl("reading pixels")) return false;
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
    }
    // Blended pixels can leave alpha below 255 in the read-back; a screenshot is opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return true;
}

} // namespace

std::unique_ptr<Renderer> Renderer::CreateGles(const GlesOptions& options) {
    auto renderer = std::make_unique<GlesRenderer>(options);
    renderer->Init();
    return renderer;
}

} // namespace eng
