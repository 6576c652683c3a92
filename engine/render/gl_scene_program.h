#pragma once
// The lit scene shader and its uniform locations. It comes in eight builds,
// with and without shadow lookups, fog and the vignette; uniforms a build
// lacks have location -1, which GL ignores.
#include "engine/render/gl_program.h"

#include <string>

namespace eng {

struct SceneProgram {
    GlProgram program;
    GLint viewProj = -1, shadowMatrix = -1, shadowNormalOffset = -1, lightToward = -1, lightColor = -1;
    GLint ambientSky = -1, ambientGround = -1, fogColor = -1, fog = -1, cameraPosition = -1, shadowMap = -1;
    GLint shadowStrength = -1, vignette = -1, vignetteColor = -1;

    bool Build(bool shadows, bool withFog, bool withVignette, bool desktopGl, std::string& error);
};

} // namespace eng
