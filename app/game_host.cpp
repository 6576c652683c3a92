#include "app/game_host.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_asset.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/data/data_error.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/feedback_asset.h"
#include "engine/platform/feedback_player_system.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_assets.h"
#include "engine/ui/sprite_asset.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/video_asset.h"
#include "game/level/end_segment_choice.h"
#include "game/level/level_generator.h"

namespace pip {

namespace fs = std::filesystem;

GameHost::GameHost() : world_(std::make_unique<eng::World>()) {}

GameHost::~GameHost() {
    // The world (its scene, then its systems) goes while the platform
    // services its behaviours use still exist.
    world_.reset();
}

bool GameHost::Start(const Options& options, const HostPaths& paths, eng::Renderer* renderer, std::string& error,
                     const std::function<void(PlatformServices&)>& beforeScene, bool memoryOnlyPrefs) {
    return StartPlatform(options, paths, error, beforeScene, memoryOnlyPrefs) &&
           StartGame(options, paths, renderer, error);
}

void GameHost::PrepareFirstFrame(glm::ivec2 drawableSize) {
    if (auto* ui = eng::UiSystem::Find(*world_)) ui->PrepareTextures(drawableSize, glm::vec2(drawableSize));
}

void GameHost::AttachRenderer(eng::Renderer* renderer) {
    if (auto* ui = eng::UiSystem::Find(*world_)) ui->SetRenderer(renderer);
}

bool GameHost::StartPlatform(const Options& options, const HostPaths& paths, std::string& error,
                             const std::function<void(PlatformServices&)>& beforeScene, bool memoryOnlyPrefs) {
    eng::World& w = *world_;
    w.random.Seed(options.seed);
    // The tick count seeds the shuffles. Runs that must repeat start it at a
    // fixed value: headless ones, replays (whatever their window, or the
    // tiles would be dealt anew under the recorded taps), the fixed-step
    // screenshot runs, and windowed runs given a seed or being recorded (the
    // log carries no clock: a replay would deal other tiles under its taps).
    // Only a person's windowed game is dealt from the clock.
    const bool repeatable = options.headless || memoryOnlyPrefs || !options.replay.empty() || options.frames >= 0 ||
                            options.at.has_value() || options.seedGiven || !options.record.empty();
    w.SetTickOffsetMs(repeatable ? 1000
                                 : static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                             std::chrono::steady_clock::now().time_since_epoch())
                                                             .count()));

    PlatformConfig pc;
    pc.headless = options.headless;
    pc.dataDir = options.dataDir;
    pc.settingsFile = (fs::path(paths.assets) / "settings.json").string();
    pc.memoryOnlyPrefs = memoryOnlyPrefs;
    if (!platform_.Install(w, pc, error)) return false;
    if (beforeScene) beforeScene(platform_);
    return true;
}

bool GameHost::StartGame(const Options& options, const HostPaths& paths, eng::Renderer* renderer, std::string& error) {
    eng::World& w = *world_;

    assets_.SetSearchRoots({paths.assets, paths.generated});
    eng::RegisterSpriteLoader(assets_);
    eng::RegisterAudioLoaders(assets_, *platform_.audio());
    eng::RegisterFeedbackLoader(assets_);
    eng::RegisterVideoLoader(assets_);
    eng::RegisterPresentationLoaders(assets_);

    eng::FeedbackPlayerSystem& feedback = w.AddSystem<eng::FeedbackPlayerSystem>();
    eng::UiSystem& ui = w.AddSystem<eng::UiSystem>();
    if (renderer) ui.SetRenderer(renderer);
    eng::PhysicsSystem::Install(w);
    // Headless, nothing is drawn: motion that is only seen rests until a
    // renderer is installed and shows it what its camera sees.
    if (options.headless) w.tweens.SetCosmeticUnseen();
    eng::CameraBrain* brain = eng::CameraBrain::Install(w);
    // The brain is added after the player, so it goes first: the hook is
    // never called without it (the player plays nothing once objects are gone).
    feedback.SetShakeHook([brain](const eng::CameraShake& s) { brain->AddShake(s.amplitude, s.durationSeconds); });

    loader_ = std::make_unique<eng::SceneLoader>(paths.assets, assets_);
    // Every load (first, retry, next level) goes through here, so a forced
    // end segment holds for the whole run.
    const std::string endTemplate = options.endSegment == "finale"    ? "tracks/TrackEndFinale"
                                    : options.endSegment == "dominos" ? "tracks/TrackEnd"
                                                                      : "";
    // --from-level: the run walks through the levels one load each, so a
    // lost level is not played again and a won one is not skipped.
    auto loads = std::make_shared<int>(0);
    const int fromLevel = options.fromLevel;
    w.SetSceneLoader([this, endTemplate, loads, fromLevel](eng::World& world, int index) {
        if (fromLevel > 0) platform_.prefs().SetInt("Last_Level", fromLevel + (*loads)++);
        try {
            loader_->Load(world, index);
            if (!endTemplate.empty()) {
                if (auto* choice = world.FindObjectOfType<EndSegmentChoice>(true)) choice->finaleEveryLevels = 0;
                if (auto* generator = world.FindObjectOfType<LevelGenerator>(true))
                    generator->TrackEnd = loader_->templates().Get(endTemplate);
            }
        } catch (const eng::DataError& e) {
            lastError_ = e.what();
            eng::Log::Error(lastError_);
            return false;
        }
        return true;
    });
    if (!w.LoadSceneNow(0)) {
        error = lastError_;
        return false;
    }
    return true;
}

} // namespace pip
