/*
 * Finds the runner by merging its drawn parts into one world-aligned box, and derives flat
 * directions from the camera's rotation.
 */
#include "app/autoplay/sight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/screen_view.h"

namespace pip {

std::optional<RunnerSighting> SeeRunner(const eng::ScreenView& view) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    int parts = 0;
    for (const eng::SeenObject& o : view.objects) {
        if (o.thingTag != kRunnerTag) continue;
        // Summed absolute half-axes give a turned box's world extent: (1,0,1) and (-1,0,1) reach 2
        // in x and z.
        const glm::vec3 reach = glm::abs(o.halfAxes[0]) + glm::abs(o.halfAxes[1]) + glm::abs(o.halfAxes[2]);
        lo = glm::min(lo, o.center - reach);
        hi = glm::max(hi, o.center + reach);
        ++parts;
    }
    if (parts == 0) return std::nullopt;
    RunnerSighting s;
    s.centre = (lo + hi) * 0.5f;
    s.feet = glm::vec3(s.centre.x, lo.y, s.centre.z);
    s.screen = glm::vec2(view.Project(s.centre));
    return s;
}

glm::vec3 AheadOf(const eng::ScreenView& view) {
    glm::vec3 f = view.camera.rotation * glm::vec3(0, 0, 1);
    f.y = 0.0f;
    const float len = glm::length(f);
    // A camera looking straight down has no flat direction, so +Z is used instead of dividing by
    // zero.
    return len > 1e-4f ? f / len : glm::vec3(0, 0, 1);
}

glm::vec3 RightOf(const glm::vec3& ahead) { return {ahead.z, 0.0f, -ahead.x}; }

} // namespace pip
