/*
 * Builds one variant of the lit scene shader and records where its uniforms are. The three
 * switches become preprocessor defines in a text handed to the program build beside the fixed
 * sources. The locations are looked up only after that build succeeds, so a false return leaves
 * them as they were.
 */
#include "engine/render/gl_scene_program.h"

#include "engine/render/shaders.h"

namespace eng {

bool SceneProgram::Build(bool shadows, bool withFog, bool withVignette, bool desktopGl, std::string& error) {
    // The defines go ahead of the library, so its text can test them too.
    std::string library = std::string(shadows ? "#define PIPDASH_SHADOWS 1\n" : "") +
                          (withFog ? "#define PIPDASH_FOG 1\n" : "") + (withVignette ? shaders::kVignetteDefine : "") +
                          shaders::kVignetteLibrary;
    // Shadows and fog without the vignette give "scene with shadows, fog".
    const std::string name = std::string("scene") + (shadows ? " with shadows" : "") + (withFog ? ", fog" : "") +
                             (withVignette ? ", vignette" : "");
    if (!program.Build(name.c_str(), shaders::kSceneVertex, shaders::kSceneFragment, desktopGl, error, library.c_str())) {
        return false;
    }
    auto u = [&](const char* name) { return program.Uniform(name); };
    viewProj = u("uViewProj");
    shadowMatrix = u("uShadowMatrix");
    shadowNormalOffset = u("uShadowNormalOffset");
    lightToward = u("uLightToward");
    lightColor = u("uLightColor");
    ambientSky = u("uAmbientSky");
    ambientGround = u("uAmbientGround");
    fogColor = u("uFogColor");
    fog = u("uFog");
    cameraPosition = u("uCameraPosition");
    shadowMap = u("uShadowMap");
    shadowStrength = u("uShadowStrength");
    vignette = u("uVignette");
    vignetteColor = u("uVignetteColor");
    return true;
}

} // namespace eng
