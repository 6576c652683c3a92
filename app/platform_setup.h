#pragma once
// The platform services of one run of the app, set into the world's services:
// preference store, event log with the analytics and publisher sinks, links,
// haptics, sound and the build settings. Headless runs get the same store and
// event log (so a run can be checked afterwards) but silent sound, recorded
// links and recorded vibrations.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/event_log.h"
#include "engine/platform/haptics.h"
#include "engine/platform/links.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/publisher_sink.h"

namespace pip {

struct PlatformConfig {
    bool headless = false;
    std::string dataDir;      // empty: the user's data folder
    std::string settingsFile; // the build settings (assets/settings.json)
    // Replays start from the stored values their recording started from and
    // must not change the player's own save: the store stays in memory.
    bool memoryOnlyPrefs = false;
};

class PlatformServices {
public:
    // Opens everything and sets it into world.services. Returns false (with
    // error set) only when the build settings cannot be read: a broken build.
    bool Install(eng::World& world, const PlatformConfig& config, std::string& error);
    void Uninstall(eng::World& world);

    eng::PreferenceStore& prefs() { return prefs_; }
    const std::string& dataFolder() const { return dataFolder_; }
    eng::AudioBackend* audio() { return audio_.get(); }
    eng::HapticsBackend* haptics() { return haptics_.get(); }

private:
    std::string dataFolder_;
    eng::PreferenceStore prefs_;
    std::unique_ptr<eng::EventLog> events_;
    std::unique_ptr<eng::AnalyticsSink> analytics_;
    std::unique_ptr<eng::PublisherSink> publisher_;
    std::unique_ptr<eng::LinkOpener> links_;
    std::unique_ptr<eng::HapticsBackend> haptics_;
    std::unique_ptr<eng::AudioBackend> audio_;
    eng::BuildSettings settings_;
};

} // namespace pip
