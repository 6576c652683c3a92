#pragma once
// The scene's light, ambient, fog and sky as data: one per scene; the render
// system takes the first enabled one it finds (without one, Environment's
// defaults). With useObjectRotation the light travels along the object's +Z,
// as a directional light object would point; otherwise along lightDirection.
#include "engine/core/math.h"
#include "engine/render/frame_data.h"
#include "engine/render/listed_component.h"

#include <glm/vec3.hpp>

namespace eng {

class SceneEnvironment : public ListedComponent<SceneEnvironment> {
public:
    glm::vec3 lightDirection{-0.35f, -0.85f, 0.4f};
    bool useObjectRotation = false;
    Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
    float lightIntensity = 0.7f;
    bool shadows = true;
    float shadowStrength = 0.75f;
    float shadowDistance = 40.0f;
    Color ambientSky{0.40f, 0.44f, 0.52f, 1.0f};
    Color ambientGround{0.30f, 0.27f, 0.30f, 1.0f};
    Color fogColor{0.80f, 0.90f, 1.0f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f; // at or below fogStart: no fog
    Color skyTop{0.33f, 0.62f, 0.98f, 1.0f};
    Color skyHorizon{0.80f, 0.90f, 1.0f, 1.0f};

    // The renderer's view of these fields (the vignette is not the scene's: it stays 0).
    Environment ToEnvironment() const;
};

} // namespace eng
