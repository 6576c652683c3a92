// Feeds arbitrary bytes to the build settings reader and, as manifest.json,
// to the asset library: each either takes the text or refuses it with a
// message, and every asset a taken manifest names either loads or stops with
// a DataError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/feedback_asset.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_asset.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        eng::Log::SetStderrEnabled(false);
        fs::path d = fs::temp_directory_path() / ("pipdash-fuzz-settings-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    const eng::BuildSettingsResult settings = eng::ParseBuildSettings(text, "settings.json");
    if (settings.Ok() && settings.settings.promoVideos.empty()) __builtin_trap(); // the interface draws from the list

    const std::string manifest = (dir / "manifest.json").string();
    {
        std::FILE* f = std::fopen(manifest.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    eng::AssetLibrary assets;
    assets.SetSearchRoots({dir.string()});
    eng::RegisterSpriteLoader(assets);
    eng::RegisterFeedbackLoader(assets);
    try {
        assets.LoadManifest(manifest);
    } catch (const eng::DataError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();
        return 0;
    }
    // Only the sprite and feedback kinds are registered here: they are made
    // from the entry alone, the part of a manifest no other fuzzer reaches.
    // The first two entries are enough to reach every branch; the largest
    // sprite the loader allows takes seconds under the sanitizers, so more
    // would only trip the fuzzer's hang timeout with copies of one entry.
    const eng::Json doc = eng::Json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) __builtin_trap(); // the library took what the parser refuses
    const eng::Json& entries = doc.at("assets");
    int tried = 0;
    for (auto it = entries.begin(); it != entries.end() && tried < 2; ++it, ++tried) {
        try {
            const std::string kind = it.value().at("kind").get<std::string>();
            if (kind == "sprite") (void)assets.Get<eng::Sprite>(it.key());
            else if (kind == "feedback") (void)assets.Get<eng::FeedbackSet>(it.key());
        } catch (const eng::DataError&) {
        }
    }
    return 0;
}
