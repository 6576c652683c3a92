#pragma once
// Reads a video file (any FFmpeg opens) as a sequence of RGBA frames at its
// own size, looping at the end: the build turns clips into frame packs with
// it (frame_pack_gen), so the game itself never links FFmpeg. Same contract
// as eng::VideoDecoder, which plays those packs.
// The caller owns time: it advances the decoder by the
// seconds that passed and uploads CurrentFrame() when FrameChanged() says so.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pip::gen {

class ClipReader {
public:
    ClipReader();
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    // Opens the file and decodes its first frame. On failure returns false,
    // Error() says why (naming the file) and the decoder stays closed.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const std::string& Error() const { return error_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Length of one pass through the clip, known once the end has been seen
    // or from the container; 0 when neither tells.
    double DurationSeconds() const;

    // Moves the playhead on; past the end it wraps to the start. A read
    // error mid-clip also wraps, so a damaged tail never freezes the picture.
    void Advance(double seconds);
    double PlayheadSeconds() const { return playhead_; }

    // Width() * Height() * 4 bytes, rows top to bottom.
    const std::vector<uint8_t>& CurrentFrame() const { return rgba_; }
    // True once after the current frame was replaced; reading it clears it.
    bool FrameChanged();
    int64_t FramesShown() const { return framesShown_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
    double playhead_ = 0;
    std::vector<uint8_t> rgba_;
    bool changed_ = false;
    int64_t framesShown_ = 0;
};

} // namespace pip::gen
