// The game's video decoder: the build decoded each clip's frames into a frame
// pack (tools/frame_pack_gen), so the game links no video library and the
// scene names its clips as files of their own.
//
// A clip moves on one picture at a time, so the picture after the one shown
// is decoded ahead on a thread of the decoder's own (started at the first
// advance: a decoder that only checks a clip starts none). When the playhead
// reaches it, showing it is a swap; a jump to another picture decodes that
// one on the spot. The page has no threads of ours and decodes on the spot.
#include <algorithm>
#include <cmath>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

#include "engine/platform/frame_pack.h"
#include "engine/platform/video_decoder.h"

namespace eng {

struct VideoDecoder::Impl {
    FramePack pack;
    int shownIndex = -1;

#ifndef __EMSCRIPTEN__
    std::thread ahead;
    std::mutex mutex;
    std::condition_variable changed;
    int wanted = -1;  // the picture the thread is to decode next
    int decoding = -1; // the picture it is decoding now
    int ready = -1;   // the picture in readyRgba (decoded whole and good)
    std::vector<uint8_t> readyRgba;
    bool quit = false;
    bool noThread = false;

    ~Impl() {
        if (!ahead.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        changed.notify_all();
        ahead.join();
    }

    void DecodeAhead() {
        std::vector<uint8_t> rgba;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return quit || (wanted >= 0 && wanted != ready); });
            if (quit) return;
            const int index = wanted;
            decoding = index;
            lock.unlock();
            // The pack is read only, by both threads: no lock while decoding.
            const bool ok = pack.DecodeFrame(index, rgba);
            lock.lock();
            decoding = -1;
            if (ok) {
                readyRgba.swap(rgba);
                ready = index;
            } else if (wanted == index) {
                wanted = -1; // damaged: the playhead will meet it and keep the last good picture
            }
            changed.notify_all();
        }
    }

    void Want(int index) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            wanted = index;
        }
        if (!ahead.joinable() && !noThread) {
            try {
                ahead = std::thread([this] { DecodeAhead(); });
            } catch (const std::system_error&) {
                noThread = true; // no thread to be had: every picture is decoded on the spot
            }
        }
        changed.notify_all();
    }

    // The picture if it was decoded ahead (waiting for it when it is on its
    // way); false when it has to be decoded here.
    bool TakeAhead(int index, std::vector<uint8_t>& rgba) {
        if (!ahead.joinable()) return false;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return decoding != index; });
        if (ready != index) return false;
        rgba.swap(readyRgba);
        ready = -1;
        return true;
    }
#else
    void Want(int) {}
    bool TakeAhead(int, std::vector<uint8_t>&) { return false; }
#endif

    // The picture at index into rgba: false when it is damaged.
    bool Show(int index, std::vector<uint8_t>& rgba) {
        const bool ok = TakeAhead(index, rgba) || pack.DecodeFrame(index, rgba);
        if (pack.FrameCount() > 1) Want((index + 1) % pack.FrameCount());
        return ok;
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::IsOpen() const { return impl_ != nullptr; }

void VideoDecoder::Close() {
    impl_.reset();
    width_ = height_ = 0;
    playhead_ = 0;
    rgba_.clear();
    changed_ = false;
    framesShown_ = 0;
}

bool VideoDecoder::Open(const std::string& path) {
    Close();
    error_.clear();
    auto impl = std::make_unique<Impl>();
    std::string why;
    if (!impl->pack.Load(path, why)) {
        error_ = "video " + path + ": " + why;
        return false;
    }
    if (!impl->pack.DecodeFrame(0, rgba_)) {
        error_ = "video " + path + ": its first frame is damaged";
        rgba_.clear();
        return false;
    }
    impl->shownIndex = 0;
    width_ = impl->pack.Layout().width;
    height_ = impl->pack.Layout().height;
    changed_ = true;
    framesShown_ = 1;
    impl_ = std::move(impl);
    return true;
}

double VideoDecoder::DurationSeconds() const { return impl_ ? impl_->pack.DurationSeconds() : 0; }

void VideoDecoder::Advance(double seconds) {
    if (!impl_ || !(seconds > 0) || !std::isfinite(seconds)) return;
    const double length = impl_->pack.DurationSeconds();
    playhead_ = std::fmod(playhead_ + seconds, length);
    const int count = impl_->pack.FrameCount();
    const int index = std::clamp(static_cast<int>(playhead_ * impl_->pack.Layout().framesPerSecond), 0, count - 1);
    if (index == impl_->shownIndex) return;
    // A damaged frame keeps the last good picture on screen and moves on.
    impl_->shownIndex = index;
    if (!impl_->Show(index, rgba_)) return;
    changed_ = true;
    ++framesShown_;
}

bool VideoDecoder::FrameChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace eng
