/*
 * Converts RGBA pictures to YUV 4:2:0, encodes them as MPEG-4 and muxes the packets into an MP4
 * file through FFmpeg. Open builds the whole chain and writes the header, AddFrame then runs once
 * per picture, and Finish flushes and writes the trailer. Both AddFrame and Finish hand their
 * output to Drain, which moves finished packets from the encoder to the muxer. The steps share one
 * Impl, and failures go through Fail, which stores the text that Error() returns.
 */
#include "tools/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace pip::gen {

struct VideoEncoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int width = 0, height = 0;
    int64_t nextPts = 0;
    bool headerWritten = false;
    bool finished = false;

    // Also runs on a half-built Impl after a failed Open, since the FFmpeg free functions used
    // here accept null. The output file must be closed before the format context is freed, because
    // pb is a field of that context.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Defaulted here rather than in the header because unique_ptr can only destroy Impl where its
// definition is complete.
VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

// Returns false in every case, so callers can report and leave in one statement. A negative code
// adds FFmpeg's own description in brackets; 0 leaves the message as it is.
bool VideoEncoder::Fail(const std::string& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0) av_strerror(code, text, sizeof text);
    error_ = what + (code < 0 ? std::string(" (") + text + ")" : std::string());
    return false;
}

bool VideoEncoder::Open(const std::string& path, int width, int height, int framesPerSecond) {
    impl_ = std::make_unique<Impl>();
    Impl& v = *impl_;
    v.width = width;
    v.height = height;
    int rc = avformat_alloc_output_context2(&v.format, nullptr, "mp4", path.c_str());
    if (rc < 0 || !v.format) return Fail("cannot set up an MP4 file " + path, rc);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return Fail("this libavcodec has no MPEG-4 encoder", 0);
    v.stream = avformat_new_stream(v.format, nullptr);
    v.codec = avcodec_alloc_context3(encoder);
    if (!v.stream || !v.codec) return Fail("out of memory", 0);
    v.codec->width = width;
    v.codec->height = height;
    v.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    v.codec->time_base = AVRational{1, framesPerSecond};
    v.codec->framerate = AVRational{framesPerSecond, 1};
    // The player only ever seeks back to the first frame (to loop), so one
    // key frame at the start does; the clips are shorter than this.
    v.codec->gop_size = framesPerSecond * 4;
    // Without B-frames, packets leave the encoder in display order.
    v.codec->max_b_frames = 0;
    // Fixed quantiser: flat colours compress to almost nothing. 5 keeps the
    // shapes' edges clean and the gradients free of bands at the size the
    // interface shows them; the encoder takes it from each frame's quality.
    v.codec->flags |= AV_CODEC_FLAG_QSCALE;
    // Quality is given in lambda units, 118 per quantiser step, so 5 becomes 590.
    v.codec->global_quality = FF_QP2LAMBDA * 5;
    // Must be set before avcodec_open2, so that the encoder puts its setup data in extradata,
    // which avcodec_parameters_from_context then copies to the stream for the file header.
    if (v.format->oformat->flags & AVFMT_GLOBALHEADER) v.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(v.codec, encoder, nullptr);
    if (rc < 0) return Fail("cannot start the MPEG-4 encoder", rc);
    rc = avcodec_parameters_from_context(v.stream->codecpar, v.codec);
    if (rc < 0) return Fail("cannot describe the stream", rc);
    v.stream->time_base = v.codec->time_base;
    v.stream->avg_frame_rate = v.codec->framerate;
    rc = avio_open(&v.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return Fail("cannot create " + path, rc);
    rc = avformat_write_header(v.format, nullptr);
    if (rc < 0) return Fail("cannot write the header of " + path, rc);
    v.headerWritten = true;

    v.frame = av_frame_alloc();
    v.packet = av_packet_alloc();
    if (!v.frame || !v.packet) return Fail("out of memory", 0);
    v.frame->format = v.codec->pix_fmt;
    v.frame->width = width;
    v.frame->height = height;
    rc = av_frame_get_buffer(v.frame, 0);
    if (rc < 0) return Fail("cannot allocate a frame", rc);
    v.scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                              nullptr, nullptr);
    if (!v.scaler) return Fail("cannot convert RGBA to YUV", 0);
    return true;
}

bool VideoEncoder::Drain(bool flushing) {
    Impl& v = *impl_;
    for (;;) {
        int rc = avcodec_receive_packet(v.codec, v.packet);
        if (rc == AVERROR(EAGAIN) && !flushing) return true;
        if (rc == AVERROR_EOF) return true;
        if (rc < 0) return Fail("encoding failed", rc);
        // The muxer may replace the stream's time base while writing the header. With 1/30 in the
        // codec and 1/15360 in the stream, pts 3 becomes 1536.
        av_packet_rescale_ts(v.packet, v.codec->time_base, v.stream->time_base);
        v.packet->stream_index = v.stream->index;
        // Takes over the packet's reference and leaves it blank, so the same packet can serve the
        // next round.
        rc = av_interleaved_write_frame(v.format, v.packet);
        if (rc < 0) return Fail("cannot write a frame", rc);
    }
}

bool VideoEncoder::AddFrame(const std::vector<uint8_t>& rgba) {
    if (!impl_ || !impl_->headerWritten || impl_->finished) return Fail("the encoder is not open", 0);
    Impl& v = *impl_;
    // Widening to size_t first keeps the product out of int arithmetic. A 640 by 480 picture needs
    // 1,228,800 bytes, with no padding between rows.
    if (rgba.size() != static_cast<size_t>(v.width) * v.height * 4) return Fail("a frame of the wrong size", 0);
    // The encoder may still hold a reference to the last frame's buffer.
    int rc = av_frame_make_writable(v.frame);
    if (rc < 0) return Fail("cannot reuse the frame", rc);
    const uint8_t* planes[1] = {rgba.data()};
    int strides[1] = {v.width * 4};
    sws_scale(v.scaler, planes, strides, 0, v.height, v.frame->data, v.frame->linesize);
    // Counts in frames, as the time base is one frame: at 25 frames per second, pts 50 is shown at
    // 2 seconds.
    v.frame->pts = v.nextPts++;
    v.frame->quality = v.codec->global_quality; // unset, the encoder uses its finest quantiser
    rc = avcodec_send_frame(v.codec, v.frame);
    if (rc < 0) return Fail("cannot encode a frame", rc);
    // Emptying the encoder after each picture leaves it ready to accept the next one.
    return Drain(false);
}

bool VideoEncoder::Finish() {
    if (!impl_ || !impl_->headerWritten || impl_->finished) return Fail("the encoder is not open", 0);
    Impl& v = *impl_;
    // Set before flushing, so a failed Finish cannot be retried and no frame can follow the end
    // marker.
    v.finished = true;
    // A null frame signals the end of input; Drain then runs until the encoder reports end of
    // file.
    int rc = avcodec_send_frame(v.codec, nullptr);
    if (rc < 0) return Fail("cannot flush the encoder", rc);
    if (!Drain(true)) return false;
    rc = av_write_trailer(v.format);
    if (rc < 0) return Fail("cannot finish the file", rc);
    return true;
}

} // namespace pip::gen
