#include "engine/ui/video_asset.h"

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/platform/video_decoder.h"
#include "engine/ui/video_player.h"

namespace eng {

std::shared_ptr<VideoClip> LoadVideoAsset(const std::string& path, const nlohmann::json& entry) {
    if (path.empty()) throw DataError("a video needs a \"file\"");
    // Opened (and its first frame decoded) once at load, in every kind of run,
    // so a damaged clip stops a headless start exactly as it stops a windowed
    // one, instead of leaving a blank panel and one warning.
    {
        VideoDecoder probe;
        if (!probe.Open(path)) throw DataError(probe.Error());
    }
    auto clip = std::make_shared<VideoClip>();
    clip->path = path;
    clip->name = entry.value("file", path);
    return clip;
}

void RegisterVideoLoader(AssetLibrary& library) {
    library.RegisterLoader<VideoClip>("video", [](const std::string& path, const nlohmann::json& entry) {
        return LoadVideoAsset(path, entry);
    });
}

} // namespace eng
