#pragma once
// Writes RGBA frames as MPEG-4 visual (libavcodec's "mpeg4") in an MP4 file: the one
// encoder that every build of libavcodec carries (no external codec library),
// and one the game's decoder reads back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pip::gen {

class VideoEncoder {
public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Width and height must be even (4:2:0 chroma). False with Error() set on failure.
    bool Open(const std::string& path, int width, int height, int framesPerSecond);
    bool AddFrame(const std::vector<uint8_t>& rgba);
    // Flushes the encoder and writes the file's index; the file is only
    // playable after this.
    bool Finish();
    const std::string& Error() const { return error_; }

private:
    struct Impl;
    bool Fail(const std::string& what, int code);
    bool Drain(bool flushing);

    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace pip::gen
