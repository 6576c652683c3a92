/*
 * Copies a scene's light, ambient, fog and sky settings into the plain Environment the renderer
 * reads, dropping each colour's alpha on the way.
 */
#include "engine/render/scene_environment.h"

#include "engine/core/transform.h"

namespace eng {

namespace {
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
} // namespace

Environment SceneEnvironment::ToEnvironment() const {
    Environment e;
    // The object's rotation replaces lightDirection outright; a lightDirection set by hand is
    // passed on without being normalised here.
    e.lightDirection = useObjectRotation ? transform().forward() : lightDirection;
    e.lightColor = Rgb(lightColor);
    e.lightIntensity = lightIntensity;
    e.shadows = shadows;
    e.shadowStrength = shadowStrength;
    e.shadowDistance = shadowDistance;
    e.ambientSky = Rgb(ambientSky);
    e.ambientGround = Rgb(ambientGround);
    e.fogColor = Rgb(fogColor);
    e.fogStart = fogStart;
    e.fogEnd = fogEnd;
    e.skyTop = Rgb(skyTop);
    e.skyHorizon = Rgb(skyHorizon);
    return e;
}

} // namespace eng
