#include "engine/audio/audio_clip_library.h"

namespace eng {

AudioClipPtr AudioClipLibrary::Get(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    AudioClipPtr clip = backend_.LoadClip(path);
    clips_.emplace(path, clip);
    return clip;
}

} // namespace eng
