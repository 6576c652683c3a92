#pragma once
// The game's reporter to the analytics service: starts the service and says
// the game was launched, on its first frame. The first reporter survives scene
// loads, so both happen once per run of the app. The publisher's game reports
// are made by the interface (UIManager), not here.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace pip {

class GameAnalyticsManager : public eng::Behaviour {
public:
    // The reporter that registered first and still exists.
    static eng::Handle<GameAnalyticsManager> instance;

    void Awake() override;
    void Start() override;

    void ReportEventFail(const std::string& eventName);
    void ReportEventComplete(const std::string& eventName);
};

} // namespace pip
