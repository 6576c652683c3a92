#pragma once
// A sound decoded once into the device's format and shared by every source
// that plays it. Clips come from a backend (AudioBackend::LoadClip) because
// decoding needs the device's format; a clip without samples stands for a
// sound in headless runs and tests. Shared from itself so a source handed a
// plain pointer can still keep the clip alive while it sounds.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // Takes ownership of chunk (may be null).
    AudioClip(std::string name, double durationSeconds, Mix_Chunk* chunk = nullptr);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    double DurationSeconds() const { return durationSeconds_; }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    std::string name_;
    double durationSeconds_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng
