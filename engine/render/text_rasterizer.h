#pragma once
// Interface text as pictures: white glyphs with coverage in alpha, so the UI
// pass can tint them any colour.
#include "engine/render/image.h"

#include <map>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

enum class TextAlign { Left, Center, Right };

// The bold sans face the game's text uses, searched in the usual Debian
// places and then through fontconfig. Empty when none is installed.
std::string FindDefaultFontPath();

class TextRasterizer {
public:
    // fontPath empty: FindDefaultFontPath(). Null (and error set) when the
    // font cannot be found or opened.
    static std::unique_ptr<TextRasterizer> Create(const std::string& fontPath = {}, std::string* error = nullptr);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // UTF-8 text; "\n" breaks lines, and with wrapWidth > 0 (pixels) long
    // lines wrap at spaces. Lines line up by `align` inside the widest one.
    // Empty text gives an empty image.
    Bitmap RasterizeText(const std::string& text, int pixelSize, int wrapWidth = 0, TextAlign align = TextAlign::Left);

    const std::string& FontPath() const { return path_; }

private:
    explicit TextRasterizer(std::string path) : path_(std::move(path)) {}
    TTF_Font* FontAt(int pixelSize);

    std::string path_;
    std::map<int, TTF_Font*> fonts_; // opened once per pixel size
};

} // namespace eng
