#pragma once
// One panel of the interface on a scene of its own: a plain behaviour carries
// the panel (as the interface controller does), the game's event hub is made
// on the spot, and the services are recording backends. Each panel's test
// builds only the widgets that panel takes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/feedback_player.h"
#include "engine/platform/links.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/publisher_sink.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_events.h"

namespace pip::test {

template <class Panel>
class PanelHost : public eng::Behaviour {
public:
    Panel panel;
};

template <class Panel>
class PanelScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    PanelScene() {
        world.services.Set<eng::PublisherSink>(&publisher);
        world.services.Set<eng::PreferenceStore>(&prefs);
        world.services.Set<eng::FeedbackPlayer>(&feedback);
        world.services.Set<eng::LinkOpener>(&links);
        world.services.Set<eng::BuildSettings>(&settings);
        host_ = &world.CreateObject("Interface")->AddComponent<PanelHost<Panel>>();
    }

    Panel& panel() { return host_.Get()->panel; }
    PanelHost<Panel>* host() { return host_.Get(); }
    GameEvents& events() { return GameEvents::Of(world); }

    eng::Object* Plain(const std::string& name, eng::Object* parent = nullptr) {
        eng::Object* o = world.CreateObject(name, parent);
        o->AddComponent<eng::RectTransform>();
        return o;
    }
    template <class T>
    T& Widget(const std::string& name, eng::Object* parent = nullptr) {
        return Plain(name, parent)->template AddComponent<T>();
    }

    // Whole frames until `seconds` of real time have passed.
    void Advance(float seconds) { eng::RunFrames(world, static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    // The services outlive the world.
    eng::RecordingPublisherSink publisher;
    eng::PreferenceStore prefs; // never opened: lives in memory
    eng::RecordingFeedbackPlayer feedback;
    eng::RecordingLinkOpener links;
    eng::BuildSettings settings;
    eng::World world;

private:
    eng::Handle<PanelHost<Panel>> host_;
};

} // namespace pip::test
