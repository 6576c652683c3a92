#include "engine/audio/audio_asset.h"

#include <memory>

#include "engine/audio/audio_clip_library.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"

namespace eng {

void RegisterAudioLoaders(AssetLibrary& library, AudioBackend& backend) {
    auto clips = std::make_shared<AudioClipLibrary>(backend);
    library.RegisterLoader<AudioClip>("audio", [clips](const std::string& path, const Json&) {
        if (path.empty()) throw DataError("an audio clip needs a \"file\"");
        // Null when the backend cannot decode the file (it has said why in the
        // log); the library then stops the load naming the asset and the file.
        return std::const_pointer_cast<AudioClip>(clips->Get(path));
    });
    // Decoding is most of a start's asset work: every sound the manifest
    // names starts decoding once it is read, while the scene is built.
    library.AddManifestListener([clips](const AssetLibrary& assets) { clips->DecodeAhead(assets.FilesOfKind("audio")); });
}

} // namespace eng
