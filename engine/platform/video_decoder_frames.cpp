// The video decoder of builds without FFmpeg (the page): the build decoded
// each clip's frames into a frame pack and packed it under the clip's own
// name, so the scene names its clips as on the desktop and the picture moves
// as the clip does.
#include <algorithm>
#include <cmath>

#include "engine/platform/frame_pack.h"
#include "engine/platform/video_decoder.h"

namespace eng {

struct VideoDecoder::Impl {
    FramePack pack;
    int shownIndex = -1;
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
    if (!impl_->pack.DecodeFrame(index, rgba_)) return;
    changed_ = true;
    ++framesShown_;
}

bool VideoDecoder::FrameChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace eng
