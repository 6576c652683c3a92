#include "engine/audio/audio_clip_library.h"

#include <system_error>

#include "engine/core/log.h"

namespace eng {

AudioClipLibrary::~AudioClipLibrary() {
    if (thread_.joinable()) thread_.join();
}

void AudioClipLibrary::DecodeAhead(std::vector<std::string> paths) {
#ifdef __EMSCRIPTEN__
    // The page has no threads of ours: each sound is decoded where it is asked for.
    (void)paths;
    return;
#else
    if (!backend_.DecodesAhead() || thread_.joinable() || !clips_.empty() || paths.empty()) return;
    {
        std::lock_guard lock(mutex_);
        through_ = false;
    }
    try {
        thread_ = std::thread([this, paths = std::move(paths)] { DecodeAll(paths); });
    } catch (const std::system_error&) {
        // No thread to be had: the sounds are decoded where they are asked for, as without one.
        std::lock_guard lock(mutex_);
        through_ = true;
    }
#endif
}

void AudioClipLibrary::DecodeAll(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        Decoded d;
        d.clip = backend_.DecodeClip(path, d.error);
        std::lock_guard lock(mutex_);
        ahead_.insert_or_assign(path, std::move(d));
        decoded_.notify_all();
    }
    std::lock_guard lock(mutex_);
    through_ = true;
    decoded_.notify_all();
}

AudioClipPtr AudioClipLibrary::Get(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    if (thread_.joinable()) {
        std::unique_lock lock(mutex_);
        // A file asked for ahead is waited for alone; any other, until the
        // thread is through with the backend.
        decoded_.wait(lock, [&] { return through_ || ahead_.count(path) != 0; });
        if (auto a = ahead_.find(path); a != ahead_.end()) {
            Decoded d = std::move(a->second);
            ahead_.erase(a);
            lock.unlock();
            // Said here, on the thread that asked, as an undecoded file always was.
            if (!d.clip) Log::Warn("sound: cannot load " + path + ": " + d.error);
            clips_.emplace(path, d.clip);
            return d.clip;
        }
    }
    AudioClipPtr clip = backend_.LoadClip(path);
    clips_.emplace(path, clip);
    return clip;
}

} // namespace eng
