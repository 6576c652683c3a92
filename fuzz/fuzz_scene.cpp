// Feeds arbitrary bytes to the scene loader as the scene file of a small
// assets folder whose manifest and template are valid: a load either builds
// the scene or stops with a DataError, and leaves nothing half-built.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/sprite_asset.h"

ENG_USE_LINK_ANCHOR(Ui);
ENG_USE_LINK_ANCHOR(Physics);

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::trunc) << text;
}

fs::path MakeAssets() {
    eng::Log::SetStderrEnabled(false);
    EngLinkAnchor_Ui();
    EngLinkAnchor_Physics();
    const fs::path root = fs::temp_directory_path() / ("pipdash-fuzz-scene-" + std::to_string(getpid()));
    Write(root / "scenes.json", R"({"scenes": ["scenes/main.json"]})");
    Write(root / "manifest.json", R"({"assets": {"dot": {"kind": "sprite", "shape": "circle", "size": 32}}})");
    Write(root / "templates" / "Crate.json",
          R"({"name": "Crate", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}],
              "children": [{"name": "Lid", "tag": "Path"}]})");
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = MakeAssets();
    Write(root / "scenes" / "main.json", std::string(reinterpret_cast<const char*>(data), size));
    eng::World world;
    eng::AssetLibrary assets;
    eng::RegisterSpriteLoader(assets);
    eng::SceneLoader loader(root.string(), assets);
    const size_t before = world.objects().size();
    try {
        loader.Load(world, 0);
        eng::RunFrames(world, 2);
    } catch (const eng::DataError&) {
        if (world.objects().size() != before) __builtin_trap(); // a failed load must leave nothing behind
    }
    return 0;
}
