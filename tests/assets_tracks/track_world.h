#pragma once
// The shipped track templates in a world of their own: copies of the real
// files under assets/templates, real physics, and a probe that runs along a
// segment's waypoints the way the runner does (a tagged "Player" trigger with
// the character's contact rules), checking for floor under it as it goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_types.h"
#include "engine/data/template_library.h"

namespace pip {
class CharacterControl;
}

namespace pip::test {

// The runner's ground check: a sphere of this radius at its feet.
inline constexpr float kGroundProbeRadius = 0.4f;
inline constexpr float kFrame = 1.0f / 60.0f;

// The runner's side offsets reach from here to there.
inline constexpr float kLeftmost = -2.5f;
inline constexpr float kRightmost = 3.4f;

struct RunReport {
    // Distance along the line at which floor was first missing, or < 0.
    float fellAt = -1.0f;
    bool hit = false;       // a "Hit" contact (or anything else) ended the level
    double levelScore = 0;  // money and ice collected
    std::vector<std::string> touched; // tags of the contacts that began, in order

    bool survived() const { return fellAt < 0.0f && !hit; }
    int Count(const std::string& tag) const;
};

// The side offset to hold at a distance along the line.
using Plan = std::function<float(float distance)>;
inline Plan Hold(float offset) {
    return [offset](float) { return offset; };
}

class TrackWorld {
public:
    TrackWorld();
    ~TrackWorld();

    eng::World world;

    eng::TemplateRef Template(const std::string& name);
    // A copy placed as the track generator places one: at pos, turned by yaw.
    eng::Object* Place(const std::string& name, glm::vec3 pos = glm::vec3(0.0f), float yaw = 0.0f);

    bool Grounded(glm::vec3 feet);
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The line a runner follows over a segment: its start (the segment's
    // origin), its "Path" children in order, then its "End", in world space.
    static std::vector<glm::vec3> Line(const eng::Object& segment);
    // Runs the probe along the line at `speed` units a second, at the side
    // offset the plan gives, stopping at the end of the line or when the
    // level is lost. The ground is checked after every frame.
    RunReport Run(const std::vector<glm::vec3>& line, const Plan& plan, float speed = 7.0f);

private:
    eng::AssetLibrary assets_;
    std::unique_ptr<eng::TemplateLibrary> templates_;
};

// Names of the root's direct children tagged "Path", in order.
std::vector<const eng::Object*> PathChildren(const eng::Object& segment);

} // namespace pip::test
