#pragma once
// The 32 collision layers and their names. Header-only so that scene objects,
// data loading and the game can name layers without linking the physics world.
// Masks are plain bit sets: bit n set = layer n included.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace eng {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

inline constexpr int kDefaultLayer = 0;
inline constexpr int kGroundLayer = 8;

// Unnamed layers are empty strings; they can still be used by number.
inline constexpr std::array<std::string_view, kLayerCount> kLayerNames = [] {
    std::array<std::string_view, kLayerCount> names{};
    names[kDefaultLayer] = "Default";
    names[kGroundLayer] = "Ground";
    return names;
}();

// -1 when no layer has that name (exact, case-sensitive, like the tags).
constexpr int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (kLayerNames[i] == name) return i;
    }
    return -1;
}

// Empty for an unnamed or out-of-range layer.
constexpr std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return kLayerNames[layer];
}

constexpr LayerMask LayerBit(int layer) {
    return (layer < 0 || layer >= kLayerCount) ? 0u : (LayerMask{1} << layer);
}

constexpr bool MaskHasLayer(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

// Unknown names add nothing, so a typo shows up as a query that finds nothing.
constexpr LayerMask MaskOfNames(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) mask |= LayerBit(NameToLayer(name));
    return mask;
}

} // namespace eng
