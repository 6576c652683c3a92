#pragma once
// Everything one run of the game needs, built in order and torn down in
// reverse: the world (which owns the engine systems: interface, feedback,
// physics, cameras, drawing), the platform services, the asset library and
// the scene loader.
// The windowed and headless drivers (run.cpp) only differ in the renderer,
// the input backend and the clock.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/options.h"
#include "app/platform_setup.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_loader.h"

namespace eng {
class Renderer;
} // namespace eng

namespace pip {

struct HostPaths {
    std::string assets;    // the scene, templates, settings
    std::string generated; // sounds and clips made by the build
};

class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Builds services and subsystems and loads scene 0. renderer may be the
    // null renderer; it must outlive the host. Returns false with error set
    // when the game cannot start (damaged assets, broken build settings).
    // beforeScene runs once the services exist and before the scene loads
    // (replays fill and recordings read the preference store there).
    bool Start(const Options& options, const HostPaths& paths, eng::Renderer* renderer, std::string& error,
               const std::function<void(PlatformServices&)>& beforeScene = {}, bool memoryOnlyPrefs = false);

    // Start in two halves, for a start that reads the game while the window
    // opens. The platform first, on the main thread: sound and haptics start
    // SDL subsystems, which must not race the video start. Then the game
    // (assets, systems, scene 0), which touches no device and no GL and may
    // run on a worker thread; the renderer is attached once both are done.
    bool StartPlatform(const Options& options, const HostPaths& paths, std::string& error,
                       const std::function<void(PlatformServices&)>& beforeScene = {}, bool memoryOnlyPrefs = false);
    bool StartGame(const Options& options, const HostPaths& paths, eng::Renderer* renderer, std::string& error);
    // After StartGame, still without a renderer: the interface's pictures
    // for a first frame of this size made ahead (texts rasterised, texture
    // levels), so AttachRenderer leaves only their uploads. CPU work, for the
    // worker thread while the window is made.
    void PrepareFirstFrame(glm::ivec2 drawableSize);
    void AttachRenderer(eng::Renderer* renderer);

    eng::World& world() { return *world_; }
    PlatformServices& platform() { return platform_; }
    eng::SceneLoader& loader() { return *loader_; }

private:
    std::unique_ptr<eng::World> world_;
    PlatformServices platform_;
    eng::AssetLibrary assets_;
    std::unique_ptr<eng::SceneLoader> loader_;
    std::string lastError_;
};

} // namespace pip
