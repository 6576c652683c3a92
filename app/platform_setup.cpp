/*
 * Builds a run's services and lends them to the world as raw pointers, while PlatformServices
 * keeps ownership. Install settles the settings and data folder first, then the store, log and
 * devices, and publishes them together at the end. Uninstall takes the pointers back, so it
 * belongs before this object's destruction.
 */
#include "app/platform_setup.h"

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/browser_haptics.h"
#endif

namespace pip {

bool PlatformServices::Install(eng::World& world, const PlatformConfig& config, std::string& error) {
    // Read before anything else, so a failure returns with the world's services still untouched.
    auto settings = eng::LoadBuildSettings(config.settingsFile);
    if (!settings.Ok()) {
        error = settings.error;
        return false;
    }
    settings_ = settings.settings;

    // An empty dataDir goes in as nullopt: no choice made, rather than an empty path.
    dataFolder_ = eng::ResolveDataFolder(config.dataDir.empty() ? std::nullopt
                                                                : std::optional<std::string>(config.dataDir));
    // Skipping Open affects the store alone; the event log below still gets its path in the data
    // folder.
    if (!config.memoryOnlyPrefs) prefs_.Open(dataFolder_);
    events_ = std::make_unique<eng::EventLog>(dataFolder_ + "/" + eng::EventLog::kFileName);
    // Both sinks are built on the one log, which must exist first and, declared before them, is
    // destroyed after them.
    analytics_ = std::make_unique<eng::JsonLineAnalyticsSink>(*events_);
    publisher_ = std::make_unique<eng::JsonLinePublisherSink>(*events_);

    if (config.headless) {
        links_ = std::make_unique<eng::RecordingLinkOpener>();
        haptics_ = std::make_unique<eng::RecordingHapticsBackend>();
        audio_ = std::make_unique<eng::NullAudioBackend>();
    } else {
        links_ = std::make_unique<eng::SdlLinkOpener>();
#ifdef __EMSCRIPTEN__
        haptics_ = std::make_unique<eng::BrowserHapticsBackend>();
#else
        haptics_ = std::make_unique<eng::SdlHapticsBackend>();
#endif
        // A null mixer is no failure: audio_ gets a backend on either path.
        if (auto mixer = eng::SdlMixerBackend::Open()) audio_ = std::move(mixer);
        else {
            eng::Log::Warn("no sound device: the game runs silent");
            audio_ = std::make_unique<eng::NullAudioBackend>();
        }
    }

    world.services.Set<eng::PreferenceStore>(&prefs_);
    world.services.Set<eng::EventLog>(events_.get());
    world.services.Set<eng::AnalyticsSink>(analytics_.get());
    world.services.Set<eng::PublisherSink>(publisher_.get());
    world.services.Set<eng::LinkOpener>(links_.get());
    world.services.Set<eng::HapticsBackend>(haptics_.get());
    world.services.Set<eng::AudioBackend>(audio_.get());
    world.services.Set<eng::BuildSettings>(&settings_);
    return true;
}

void PlatformServices::Uninstall(eng::World& world) {
    // Only the world's pointers are cleared; the objects live on in the members.
    world.services.Set<eng::PreferenceStore>(nullptr);
    world.services.Set<eng::EventLog>(nullptr);
    world.services.Set<eng::AnalyticsSink>(nullptr);
    world.services.Set<eng::PublisherSink>(nullptr);
    world.services.Set<eng::LinkOpener>(nullptr);
    world.services.Set<eng::HapticsBackend>(nullptr);
    world.services.Set<eng::AudioBackend>(nullptr);
    world.services.Set<eng::BuildSettings>(nullptr);
}

} // namespace pip
