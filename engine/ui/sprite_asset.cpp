#include "engine/ui/sprite_asset.h"

#include <array>
#include <cstdint>
#include <type_traits>

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/json_file.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_factory.h"

namespace eng {
namespace {

struct ShapeName {
    const char* name;
    SpriteShape shape;
};
constexpr ShapeName kShapes[] = {{"RoundedRect", SpriteShape::RoundedRect}, {"Circle", SpriteShape::Circle},
                                 {"Ring", SpriteShape::Ring},               {"Pip", SpriteShape::Pip},
                                 {"Triangle", SpriteShape::Triangle},       {"Star", SpriteShape::Star}};

constexpr int kMaxSpriteSide = 2048;
constexpr int kMaxStarPoints = 32;

template <class T>
T Number(const nlohmann::json& entry, const char* key, T fallback) {
    if (!entry.contains(key)) return fallback;
    const auto& v = entry.at(key);
    if (!v.is_number()) throw DataError(std::string("sprite \"") + key + "\" must be a number");
    if constexpr (std::is_integral_v<T>) {
        // Converting 1e300 to an integer is undefined; a size that large is refused below anyway.
        if (!v.is_number_integer() || v.get<long long>() < -1000000 || v.get<long long>() > 1000000)
            throw DataError(std::string("sprite \"") + key + "\" must be a whole number from -1000000 to 1000000");
        return static_cast<T>(v.get<long long>());
    } else {
        return static_cast<T>(JsonFloat(v));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", as the scene writes colours.
std::array<uint8_t, 4> HexColour(const nlohmann::json& entry) {
    constexpr const char* kWhat = "sprite \"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"";
    const auto& v = entry.at("color");
    if (!v.is_string()) throw DataError(kWhat);
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw DataError(kWhat);
    std::array<uint8_t, 4> c{255, 255, 255, 255};
    for (size_t i = 1; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) throw DataError(kWhat);
        c[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return c;
}

// The drawn shape is white with its coverage in alpha: a colour multiplies both.
void Colour(PixelBuffer& px, const std::array<uint8_t, 4>& c) {
    for (size_t i = 0; i + 3 < px.rgba.size(); i += 4)
        for (size_t k = 0; k < 4; ++k) px.rgba[i + k] = static_cast<uint8_t>((px.rgba[i + k] * c[k] + 127) / 255);
}

} // namespace

std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& path, const nlohmann::json& entry) {
    std::shared_ptr<Sprite> sprite;
    if (!path.empty()) {
        std::string error;
        sprite = Sprite::FromPng(path, &error);
        if (!sprite) throw DataError("sprite file " + path + ": " + error);
    } else {
        if (!entry.contains("shape") || !entry.at("shape").is_string())
            throw DataError("a sprite needs a \"file\" or a \"shape\"");
        const std::string name = entry.at("shape").get<std::string>();
        SpriteShapeDesc d;
        bool known = false;
        for (const ShapeName& s : kShapes)
            if (name == s.name) {
                d.shape = s.shape;
                known = true;
            }
        if (!known) throw DataError("unknown sprite shape \"" + name + "\"");
        d.width = Number(entry, "width", d.width);
        d.height = Number(entry, "height", d.height);
        d.radius = Number(entry, "radius", d.radius);
        d.thickness = Number(entry, "thickness", d.thickness);
        d.points = Number(entry, "points", d.points);
        d.innerRatio = Number(entry, "innerRatio", d.innerRatio);
        // Shapes are drawn pixel by pixel at load, a star's every pixel
        // against each of its edges: these bounds keep the worst one a
        // fraction of a second (the game's largest is 512 pixels, 14 points)
        // where a hostile manifest could otherwise stall the start for minutes.
        if (d.width <= 0 || d.height <= 0 || d.width > kMaxSpriteSide || d.height > kMaxSpriteSide)
            throw DataError("sprite width and height must be 1 to " + std::to_string(kMaxSpriteSide));
        if (d.shape == SpriteShape::Star && (d.points < 3 || d.points > kMaxStarPoints))
            throw DataError("a star's \"points\" must be 3 to " + std::to_string(kMaxStarPoints));
        sprite = SpriteFactory::Make(d, name);
        // A shape of its own colour, for widgets that swap pictures rather
        // than tints (a switch's on and off faces).
        if (entry.contains("color")) Colour(sprite->pixels, HexColour(entry));
    }
    if (entry.contains("border")) {
        const auto& b = entry.at("border");
        if (!b.is_array() || b.size() != 4)
            throw DataError("sprite \"border\" must be four numbers: left, bottom, right, top");
        for (int i = 0; i < 4; ++i) {
            if (!b[i].is_number()) throw DataError("sprite \"border\" must be four numbers: left, bottom, right, top");
            sprite->border[i] = JsonFloat(b[i]);
        }
    }
    return sprite;
}

void RegisterSpriteLoader(AssetLibrary& library) {
    library.RegisterLoader<Sprite>("sprite", [](const std::string& path, const nlohmann::json& entry) {
        return LoadSpriteAsset(path, entry);
    });
}

} // namespace eng
