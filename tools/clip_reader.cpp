/*
 * Plays a clip by keeping one decoded frame ahead of the one on screen. Open builds the whole
 * FFmpeg state and decodes two frames. Advance then moves the playhead, promotes the waiting frame
 * for as long as its time has come, and rewinds when the clip runs out. Pixels are converted to
 * RGBA once per Advance, for the last frame promoted, and FrameChanged reports that to the caller.
 */
#include "tools/clip_reader.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace pip::gen {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// A wrap-around needs at most a few decodes; anything beyond this bound means
// a clip whose timestamps never reach the playhead, and spinning on it would
// hang the frame.
constexpr int kMaxDecodesPerAdvance = 4096;

} // namespace

// Owns the FFmpeg objects of one open clip. Times in seconds count from the stream's start
// timestamp.
struct ClipReader::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* shown = nullptr;   // the frame on screen
    AVFrame* pending = nullptr; // the next frame, decoded ahead so its time is known
    int stream = -1;
    double timeBase = 0;
    int64_t startTimestamp = 0;
    // Stays at this value when the stream states no usable frame rate.
    double frameSeconds = 1.0 / 24.0;
    bool pendingValid = false;
    double pendingSeconds = 0;
    // Time of the frame decoded last, from which a frame without a timestamp gets its own.
    double lastSeconds = 0;
    double clipSeconds = 0; // measured at the first end of the clip
    // Set once the input has ended and the decoder is being drained; Rewind clears it.
    bool flushing = false;

    // These calls accept null, so a state that Open abandoned halfway is released the same way.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&shown);
        av_frame_free(&pending);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Decodes the next frame of the video stream into pending; false at the
    // end of the clip or on a read error.
    bool DecodeNext() {
        for (;;) {
            // Asks for a frame before feeding more input, since one packet can yield several
            // frames or none.
            int got = avcodec_receive_frame(codec, pending);
            if (got == 0) {
                int64_t ts = pending->best_effort_timestamp;
                double seconds = ts == AV_NOPTS_VALUE ? lastSeconds + frameSeconds
                                                      : static_cast<double>(ts - startTimestamp) * timeBase;
                pendingSeconds = seconds;
                lastSeconds = seconds;
                return true;
            }
            // EAGAIN means the decoder wants more input. Any other error ends the pass, as does
            // EAGAIN while draining, when there is no more to give.
            if (got != AVERROR(EAGAIN) || flushing) return false;
            int read = av_read_frame(format, packet);
            if (read < 0) {
                // End of input: drain the frames the decoder still holds.
                flushing = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of other streams, such as sound, are dropped, but each packet read must be
            // released.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    bool Rewind() {
        if (av_seek_frame(format, stream, startTimestamp, AVSEEK_FLAG_BACKWARD) < 0) return false;
        // A drained decoder gives no more frames until it is flushed.
        avcodec_flush_buffers(codec);
        flushing = false;
        // One frame before zero, so that a first frame without a timestamp lands on 0.
        lastSeconds = -frameSeconds;
        return true;
    }

    // Expects rgba to hold width * height * 4 bytes already. The scaler is reused until the source
    // size or format changes, so a change in mid-clip is still scaled to the output size. If no
    // scaler can be made, the old picture stays.
    void Convert(std::vector<uint8_t>& rgba, int width, int height) {
        scaler = sws_getCachedContext(scaler, shown->width, shown->height, static_cast<AVPixelFormat>(shown->format),
                                      width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return;
        uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(scaler, shown->data, shown->linesize, 0, shown->height, planes, strides);
    }
};

// Defined here because destroying the unique_ptr needs the complete Impl.
ClipReader::ClipReader() = default;
ClipReader::~ClipReader() = default;

bool ClipReader::IsOpen() const { return impl_ != nullptr; }

// Leaves error_ alone, so the reason for a failed Open outlives a Close.
void ClipReader::Close() {
    impl_.reset();
    width_ = height_ = 0;
    playhead_ = 0;
    rgba_.clear();
    changed_ = false;
    framesShown_ = 0;
}

bool ClipReader::Open(const std::string& path) {
    Close();
    error_.clear();
    // Built in a local and handed to impl_ at the very end, so any failure before that leaves the
    // reader closed.
    auto impl = std::make_unique<Impl>();
    auto fail = [&](const std::string& why) {
        error_ = "video " + path + ": " + why;
        return false;
    };
    int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) return fail("cannot open (" + AvError(rc) + ")");
    rc = avformat_find_stream_info(impl->format, nullptr);
    if (rc < 0) return fail("cannot read stream info (" + AvError(rc) + ")");
    const AVCodec* decoder = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) return fail("has no video stream that can be decoded");
    AVStream* stream = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    if (!impl->codec) return fail("out of memory");
    avcodec_parameters_to_context(impl->codec, stream->codecpar);
    rc = avcodec_open2(impl->codec, decoder, nullptr);
    if (rc < 0) return fail("cannot start the decoder (" + AvError(rc) + ")");
    if (impl->codec->width <= 0 || impl->codec->height <= 0) return fail("has no picture size");

    impl->timeBase = av_q2d(stream->time_base);
    impl->startTimestamp = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // Inverts the rate: 30000/1001 frames per second become about 0.0334 seconds per frame.
    if (rate.num > 0 && rate.den > 0) impl->frameSeconds = av_q2d(av_inv_q(rate));
    impl->packet = av_packet_alloc();
    impl->shown = av_frame_alloc();
    impl->pending = av_frame_alloc();
    if (!impl->packet || !impl->shown || !impl->pending) return fail("out of memory");

    if (!impl->DecodeNext()) return fail("has no frame that can be decoded");
    width_ = impl->codec->width;
    height_ = impl->codec->height;
    rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // Moving the reference empties pending, which makes room for the frame decoded ahead.
    av_frame_move_ref(impl->shown, impl->pending);
    impl->Convert(rgba_, width_, height_);
    // False here is no failure: a clip of a single frame has nothing to wait for.
    impl->pendingValid = impl->DecodeNext();
    impl_ = std::move(impl);
    changed_ = true;
    framesShown_ = 1;
    return true;
}

double ClipReader::DurationSeconds() const {
    if (!impl_) return 0;
    // The measured length wins over the container's, because it is the one Advance wraps at.
    if (impl_->clipSeconds > 0) return impl_->clipSeconds;
    if (impl_->format->duration != AV_NOPTS_VALUE) return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
    return 0;
}

void ClipReader::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!impl_ || !(seconds > 0)) return;
    Impl& v = *impl_;
    playhead_ += seconds;
    // A long pause (a backgrounded app) must not decode every pass it missed.
    if (v.clipSeconds > 0 && playhead_ >= 2 * v.clipSeconds) playhead_ = std::fmod(playhead_, v.clipSeconds);

    bool replaced = false;
    for (int decodes = 0; decodes < kMaxDecodesPerAdvance; ++decodes) {
        // Catches up over frames that are already due: with frames at 0.04, 0.08 and 0.12 and the
        // playhead at 0.1, the first two are promoted and the second stays up. Both count in
        // framesShown_.
        if (v.pendingValid && v.pendingSeconds <= playhead_) {
            av_frame_unref(v.shown);
            av_frame_move_ref(v.shown, v.pending);
            replaced = true;
            ++framesShown_;
            v.pendingValid = v.DecodeNext();
            continue;
        }
        if (v.pendingValid) break;
        // The last frame stays up for its own duration before the wrap.
        if (v.clipSeconds <= 0) v.clipSeconds = std::max(v.lastSeconds + v.frameSeconds, v.frameSeconds);
        if (playhead_ < v.clipSeconds) break;
        // Subtracting keeps the overshoot: 2.03 in a clip of 2 seconds goes on at 0.03, so loops
        // do not drift.
        playhead_ -= v.clipSeconds;
        if (!v.Rewind()) break;
        v.pendingValid = v.DecodeNext();
        if (!v.pendingValid) break;
    }
    // Skipped frames are never converted, which keeps a long step cheaper.
    if (replaced) {
        v.Convert(rgba_, width_, height_);
        changed_ = true;
    }
}

bool ClipReader::FrameChanged() {
    bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace pip::gen
