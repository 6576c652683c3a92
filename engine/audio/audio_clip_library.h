#pragma once
// Decodes each sound file once, however many sources and scene loads ask
// for it. A file that fails is remembered too, so its warning appears once.
//
// With a backend that can, the files a manifest names are decoded ahead, in
// order, on a thread of their own, while the scene that plays them is read
// and built (decoding is the longest part of the game's start); Get then
// takes each as it comes to it. The backend never decodes on two threads at
// once: a file that was not asked for ahead waits until the thread is
// through. (A sound played meanwhile is the mixer's own business: decoding
// touches no channel.)
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(AudioBackend& backend) : backend_(backend) {}
    // Waits for the files being decoded ahead.
    ~AudioClipLibrary();
    AudioClipLibrary(const AudioClipLibrary&) = delete;
    AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

    // Starts decoding these files ahead (once; nothing with a backend that
    // cannot, or when the library has already started or decoded a file).
    void DecodeAhead(std::vector<std::string> paths);
    // Null for a file that cannot be decoded; playing null plays nothing.
    AudioClipPtr Get(const std::string& path);
    size_t Size() const { return clips_.size(); }

private:
    struct Decoded {
        AudioClipPtr clip;
        std::string error;
    };
    void DecodeAll(const std::vector<std::string>& paths);

    AudioBackend& backend_;
    std::map<std::string, AudioClipPtr> clips_;

    // The thread's results, under the mutex until it is through.
    std::mutex mutex_;
    std::condition_variable decoded_;
    std::map<std::string, Decoded> ahead_;
    bool through_ = true;
    std::thread thread_;
};

} // namespace eng
