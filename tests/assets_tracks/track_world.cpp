/*
 * Builds a physics world from the track templates and sends a trigger probe along a segment to
 * find where floor is missing and which contacts begin. Line turns a placed segment into
 * world-space points, and Run walks the probe over them one frame per step, offset sideways by the
 * plan. Contacts reach the report through a logging component on the probe, while floor is tested
 * separately with a sphere check.
 */
#include "tests/assets_tracks/track_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/frame_loop.h"
#include "game/character/character_control.h"

#ifndef PIPDASH_ASSETS_DIR
#define PIPDASH_ASSETS_DIR "assets"
#endif

// The templates name engine components registered in these modules.
ENG_USE_LINK_ANCHOR(Ui);
ENG_USE_LINK_ANCHOR(Physics);
ENG_USE_LINK_ANCHOR(Render);

namespace pip::test {

namespace {

// Writes down the tag of every contact that begins, as the runner meets them.
class ContactLog : public eng::Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(eng::Collider& other) override {
        if (out) out->push_back(other.object().tag());
    }
};

} // namespace

int RunReport::Count(const std::string& tag) const {
    return static_cast<int>(std::count(touched.begin(), touched.end(), tag));
}

TrackWorld::TrackWorld() {
    EngLinkAnchor_Ui();
    EngLinkAnchor_Physics();
    EngLinkAnchor_Render();
    eng::PhysicsSystem::Install(world);
    assets_.SetSearchRoots({PIPDASH_ASSETS_DIR});
    templates_ = std::make_unique<eng::TemplateLibrary>(std::string(PIPDASH_ASSETS_DIR) + "/templates", assets_);
}

// Members are destroyed in reverse order, templates and assets before the world, so the objects
// are cleared here while both still exist.
TrackWorld::~TrackWorld() { world.DestroyAllObjects(); }

eng::TemplateRef TrackWorld::Template(const std::string& name) { return templates_->Get(name); }

eng::Object* TrackWorld::Place(const std::string& name, glm::vec3 pos, float yaw) {
    return eng::Instantiate(world, Template(name), pos, eng::EulerToQuat({0.0f, yaw, 0.0f}));
}

bool TrackWorld::Grounded(glm::vec3 feet) {
    return eng::Physics::CheckSphere(world, feet, kGroundProbeRadius, eng::LayerBit(eng::kGroundLayer));
}

void TrackWorld::Frames(int n) { eng::RunFrames(world, n, kFrame); }

// A segment without "End" gives a line that stops at its last waypoint.
std::vector<glm::vec3> TrackWorld::Line(const eng::Object& segment) {
    std::vector<glm::vec3> line{segment.transform().position()};
    for (const eng::Object* p : PathChildren(segment)) line.push_back(p->transform().position());
    if (const eng::Object* end = segment.FindChild("End")) line.push_back(end->transform().position());
    return line;
}

// The line needs at least one point, since the probe starts at its front. With exactly one point
// no leg runs and the report counts as survived.
RunReport TrackWorld::Run(const std::vector<glm::vec3>& line, const Plan& plan, float speed) {
    RunReport report;
    eng::Object* probe = world.CreateObject("Player");
    probe->SetTag("Player");
    // Kept inactive until its components are set up and it stands at the start of the line.
    probe->SetActive(false);
    auto& body = probe->AddComponent<eng::SphereCollider>();
    body.isTrigger = true;
    body.radius = 0.35f;
    body.center = {0.0f, 0.9f, 0.0f};
    probe->AddComponent<eng::Rigidbody>().isKinematic = true;
    auto& character = probe->AddComponent<CharacterControl>();
    probe->AddComponent<ContactLog>().out = &report.touched;
    probe->transform().SetPosition(line.front());
    probe->SetActive(true);
    // Looked up again after each frame, because the character may be gone by then.
    eng::Handle<CharacterControl> alive(&character);

    float travelled = 0.0f;
    const float step = speed * kFrame;
    for (size_t leg = 0; leg + 1 < line.size(); ++leg) {
        const glm::vec3 a = line[leg], b = line[leg + 1];
        const float length = glm::length(b - a);
        // Repeated points have no direction, and dividing by their length would spoil the heading.
        if (length <= 1e-4f) continue;
        const glm::vec3 heading = (b - a) / length;
        // The runner's right: +90 about the vertical from its heading.
        const glm::vec3 right(heading.z, 0.0f, -heading.x);
        // Each leg restarts at its own first point, so travelled runs slightly ahead of the true
        // length: at speed 7 a leg of 10 takes 86 steps and adds about 10.03.
        for (float along = 0.0f; along < length; along += step, travelled += step) {
            const glm::vec3 feet = a + heading * along + right * plan(travelled);
            probe->transform().SetPosition(feet);
            Frames(1);
            CharacterControl* c = alive.Get();
            if (c && c->isGameOver) report.hit = true;
            if (!Grounded(feet)) report.fellAt = travelled;
            if (!report.survived()) break;
        }
        if (!report.survived()) break;
    }
    if (CharacterControl* c = alive.Get()) report.levelScore = c->levelScore;
    // The contact log points into the local report, so the probe must not outlive this call.
    world.Destroy(probe);
    Frames(1);
    return report;
}

std::vector<const eng::Object*> PathChildren(const eng::Object& segment) {
    std::vector<const eng::Object*> out;
    for (int i = 0; i < segment.childCount(); ++i)
        if (const eng::Object* c = segment.GetChild(i); c->CompareTag("Path")) out.push_back(c);
    return out;
}

} // namespace pip::test
