/*
 * Renders UTF-8 strings through SDL_ttf and hands back bitmaps that carry the glyph shapes in
 * alpha alone. Creation settles on one font path, starts SDL_ttf and opens a trial size, so a
 * caller gets an object only if its font opened. Each later request takes the font for its pixel
 * size from a cache the object owns, renders to a temporary SDL surface and copies the alpha out.
 */
#include "engine/render/text_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace eng {
namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AskFontconfig() {
    // fc-match prints the closest installed font, so without DejaVu Sans the answer can be another
    // face.
    FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null", "r");
    if (!pipe) return {};
    char buf[1024] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, pipe);
    pclose(pipe);
    std::string path(buf, n);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
}

} // namespace

std::string FindDefaultFontPath() {
    // fonts-dejavu-core installs here; the others are where other Debian
    // derivatives and older releases put the same file.
    static const char* const kKnown[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
    };
    for (const char* p : kKnown) {
        if (FileExists(p)) return p;
    }
    std::string asked = AskFontconfig();
    // An empty answer, as when fc-match cannot be run, fails this check too and leaves the result
    // empty.
    return FileExists(asked) ? asked : std::string();
}

std::unique_ptr<TextRasterizer> TextRasterizer::Create(const std::string& fontPath, std::string* error) {
    std::string path = fontPath.empty() ? FindDefaultFontPath() : fontPath;
    auto fail = [&](std::string message) -> std::unique_ptr<TextRasterizer> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (path.empty()) return fail("no DejaVu Sans Bold font found (install fonts-dejavu-core)");
    // Both path checks come before TTF_Init, so failing here leaves nothing to undo.
    if (!FileExists(path)) return fail("font file not found: " + path);
    // TTF_Init counts its calls, so every rasterizer can pair it with its own TTF_Quit.
    if (TTF_Init() != 0) return fail(std::string("SDL_ttf: ") + TTF_GetError());
    std::unique_ptr<TextRasterizer> r(new TextRasterizer(path));
    // From here the object's destructor balances TTF_Init, on this failure as well. The message is
    // built before r is destroyed, while SDL_ttf is still running.
    if (!r->FontAt(32)) return fail("cannot open font " + path + ": " + TTF_GetError());
    return r;
}

TextRasterizer::~TextRasterizer() {
    // Fonts have to be closed while SDL_ttf is still initialized, so this loop comes before
    // TTF_Quit.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* TextRasterizer::FontAt(int pixelSize) {
    // Clamping before the lookup makes out-of-range sizes share an entry: 0 uses the font for 1,
    // and 5000 the one for 1024.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    // A failed open is not cached, so the next request for this size tries again.
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[pixelSize] = font;
    return font;
}

Bitmap TextRasterizer::RasterizeText(const std::string& text, int pixelSize, int wrapWidth, TextAlign align) {
    Bitmap image;
    TTF_Font* font = FontAt(pixelSize);
    if (!font || text.empty()) return image;
    // The alignment is stored in the cached font, so it is set on every call; otherwise the
    // previous caller's choice would remain.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // A wrap length of 0 still breaks at "\n", so the wrapped call serves both cases.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(wrapWidth, 0)));
    if (!surface) return image;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // The source surface is freed before the null check, so a failed conversion does not leak
        // it.
        SDL_FreeSurface(surface);
        if (!argb) return image;
    }
    image.width = argb->w;
    image.height = argb->h;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Source rows are pitch bytes apart, which can exceed width * 4, while the output rows are
        // packed without gaps.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        uint8_t* out = &image.rgba[size_t(y) * size_t(image.width) * 4];
        for (int x = 0; x < argb->w; ++x) {
            // ARGB8888 is a packed 32-bit value: alpha in the top byte whatever the byte order.
            out[x * 4 + 0] = 255;
            out[x * 4 + 1] = 255;
            out[x * 4 + 2] = 255;
            out[x * 4 + 3] = uint8_t(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

} // namespace eng
