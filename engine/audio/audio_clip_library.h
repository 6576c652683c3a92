#pragma once
// Decodes each sound file once, however many sources and scene loads ask
// for it. A file that fails is remembered too, so its warning appears once.
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng {

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(AudioBackend& backend) : backend_(backend) {}
    // Null for a file that cannot be decoded; playing null plays nothing.
    AudioClipPtr Get(const std::string& path);
    size_t Size() const { return clips_.size(); }

private:
    AudioBackend& backend_;
    std::map<std::string, AudioClipPtr> clips_;
};

} // namespace eng
