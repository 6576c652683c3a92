/*
 * Packs RGBA frames into one string of text header, size table and JPEGs, and reads such a string
 * back. The encoder compresses every frame before it writes anything, because the table of sizes
 * comes ahead of the pictures. Load passes a file's bytes to Parse, which checks the header and
 * turns the sizes into offsets; DecodeFrame then unpacks one picture at a time from the kept
 * bytes. The number format of the two sides must stay in step.
 */
#include "engine/platform/frame_pack.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace eng {

namespace {

constexpr const char* kMagic = "pipdash-frames";
constexpr int kVersion = 1;
// Far beyond any promo clip; a header that claims more is damaged, and
// believing it would reserve memory for nothing.
constexpr int kMaxFrames = 10000;
// Limits each side in both directions, so the encoder cannot write a size that Parse would refuse.
constexpr int kMaxSide = 4096;

// The stb writer hands over its output in pieces, so each call appends to the string passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::optional<std::string> EncodeFramePack(const FramePackLayout& layout, const std::vector<std::vector<uint8_t>>& rgbaFrames,
                                           int jpegQuality, std::string& error) {
    if (rgbaFrames.empty()) {
        error = "no frames";
        return std::nullopt;
    }
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxSide || layout.height > kMaxSide ||
        !(layout.framesPerSecond > 0) || !std::isfinite(layout.framesPerSecond)) {
        error = "bad frame size or rate";
        return std::nullopt;
    }
    const size_t frameBytes = static_cast<size_t>(layout.width) * layout.height * 4;
    std::vector<std::string> jpegs;
    for (size_t i = 0; i < rgbaFrames.size(); ++i) {
        // The JPEG writer gets only a pointer and trusts width and height; a shorter buffer would
        // be read past its end.
        if (rgbaFrames[i].size() != frameBytes) {
            error = "frame " + std::to_string(i) + " has " + std::to_string(rgbaFrames[i].size()) + " bytes, not " +
                    std::to_string(frameBytes);
            return std::nullopt;
        }
        std::string jpeg;
        if (!stbi_write_jpg_to_func(AppendBytes, &jpeg, layout.width, layout.height, 4, rgbaFrames[i].data(), jpegQuality)) {
            error = "cannot encode frame " + std::to_string(i);
            return std::nullopt;
        }
        jpegs.push_back(std::move(jpeg));
    }
    std::ostringstream out;
    out.imbue(std::locale::classic()); // the rate is read back with the classic locale too
    // 17 significant digits bring a double back exactly, so a rate such as 30000/1001 survives the
    // trip through text.
    out.precision(17);
    out << kMagic << ' ' << kVersion << '\n'
        << layout.width << ' ' << layout.height << ' ' << layout.framesPerSecond << ' ' << jpegs.size() << '\n';
    for (size_t i = 0; i < jpegs.size(); ++i) out << (i ? " " : "") << jpegs[i].size();
    out << '\n';
    for (const auto& j : jpegs) out << j;
    return out.str();
}

bool FramePack::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Parse(bytes.str(), path, error);
}

// The pack is emptied first and again on failure, so a refused input leaves FrameCount at 0 and no
// frames from an earlier load. The name serves only to prefix errors.
bool FramePack::Parse(std::string bytes, const std::string& name, std::string& error) {
    *this = FramePack();
    auto fail = [&](const std::string& why) {
        error = name + ": " + why;
        *this = FramePack();
        return false;
    };
    std::istringstream in(bytes);
    in.imbue(std::locale::classic());
    std::string magic;
    int version = 0, count = 0;
    FramePackLayout layout;
    if (!(in >> magic >> version) || magic != kMagic) return fail("not a frame pack");
    if (version != kVersion) return fail("frame pack version " + std::to_string(version) + " is not " + std::to_string(kVersion));
    if (!(in >> layout.width >> layout.height >> layout.framesPerSecond >> count)) return fail("damaged header");
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxSide || layout.height > kMaxSide ||
        !(layout.framesPerSecond > 0) || !std::isfinite(layout.framesPerSecond) || count <= 0 || count > kMaxFrames)
        return fail("header out of range");
    std::vector<size_t> sizes(static_cast<size_t>(count));
    for (auto& s : sizes) {
        // Read as signed: extraction into an unsigned type would accept "-1" and wrap it to a huge
        // size.
        long long v = 0;
        if (!(in >> v) || v <= 0) return fail("damaged frame table");
        s = static_cast<size_t>(v);
    }
    // Exactly one byte is taken after the last size, since the first JPEG starts right behind the
    // newline.
    if (in.get() != '\n') return fail("damaged frame table");
    size_t at = static_cast<size_t>(in.tellg());
    std::vector<size_t> offsets;
    for (size_t s : sizes) {
        // Subtracting avoids a sum that could wrap. With 100 bytes, at = 40 and s = 70, 40 > 30
        // refuses the entry; the first test keeps the subtraction from going below zero.
        if (s > bytes.size() || at > bytes.size() - s) return fail("frame table runs past the end of the file");
        offsets.push_back(at);
        at += s;
    }
    layout_ = layout;
    // Offsets are positions, not pointers, so they stay valid when the string moves.
    bytes_ = std::move(bytes);
    offsets_ = std::move(offsets);
    sizes_ = std::move(sizes);
    return true;
}

bool FramePack::DecodeFrame(int index, std::vector<uint8_t>& rgba) const {
    if (index < 0 || index >= FrameCount()) return false;
    // stb takes the length as an int, so a larger size cannot be passed on.
    if (sizes_[index] > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes_.data() + offsets_[index]),
                                            static_cast<int>(sizes_[index]), &w, &h, &channels, 4);
    if (!pixels) return false;
    const bool fits = w == layout_.width && h == layout_.height;
    // The caller's buffer is written only when the size matches; after a failure it keeps its old
    // contents.
    if (fits) rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return fits;
}

} // namespace eng
