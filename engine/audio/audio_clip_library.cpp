#include "engine/audio/audio_clip_library.h"

#include "engine/core/log.h"

namespace eng {

AudioClipLibrary::~AudioClipLibrary() {
    if (thread_.joinable()) thread_.join();
}

void AudioClipLibrary::DecodeAhead(std::vector<std::string> paths) {
    if (!backend_.DecodesAhead() || thread_.joinable() || !clips_.empty() || paths.empty()) return;
    {
        std::lock_guard lock(mutex_);
        through_ = false;
    }
    thread_ = std::thread([this, paths = std::move(paths)] { DecodeAll(paths); });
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
