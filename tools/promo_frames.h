#pragma once
// The promo clips' pictures, drawn in code: bright moving shapes on a
// gradient, one style per clip. Frames are RGBA, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace pip::gen {

enum class PromoStyle { Bounce, Spin };

struct PromoClip {
    std::string fileName;
    PromoStyle style;
};

const std::vector<PromoClip>& PromoClips();

void DrawPromoFrame(PromoStyle style, float seconds, int width, int height, std::vector<uint8_t>& rgba);

} // namespace pip::gen
