#pragma once
// A clip as still pictures prepared at build time, for builds without a video
// decoder (the page): a short text header, then one JPEG per frame.
//   pipdash-frames 1
//   WIDTH HEIGHT FRAMES_PER_SECOND COUNT
//   SIZE_0 SIZE_1 ... SIZE_COUNT-1
//   <the JPEGs, back to back>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct FramePackLayout {
    int width = 0;
    int height = 0;
    double framesPerSecond = 0;
};

// Every frame is width * height * 4 bytes of RGBA, rows top to bottom. Returns
// the pack's bytes, or nullopt with error set (sizes that do not match, no frames).
std::optional<std::string> EncodeFramePack(const FramePackLayout& layout, const std::vector<std::vector<uint8_t>>& rgbaFrames,
                                           int jpegQuality, std::string& error);

class FramePack {
public:
    // Reads the whole pack; a damaged header or a frame table that runs past
    // the end of the file is refused with error set (naming the file).
    bool Load(const std::string& path, std::string& error);
    bool Parse(std::string bytes, const std::string& name, std::string& error);

    const FramePackLayout& Layout() const { return layout_; }
    int FrameCount() const { return static_cast<int>(offsets_.size()); }
    double DurationSeconds() const { return layout_.framesPerSecond > 0 ? FrameCount() / layout_.framesPerSecond : 0; }
    // Decodes frame `index` into rgba (width * height * 4); false when that
    // JPEG is damaged or has another size than the header says.
    bool DecodeFrame(int index, std::vector<uint8_t>& rgba) const;

private:
    FramePackLayout layout_;
    std::string bytes_;
    std::vector<size_t> offsets_;
    std::vector<size_t> sizes_;
};

} // namespace eng
