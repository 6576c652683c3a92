#pragma once
// A sprite (or a plain rectangle) filling its RectTransform, tinted by its
// colour, optionally cut by a fill amount (gauges, dials).
#include <memory>

#include "engine/data/data_types.h"
#include "engine/render/frame_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace eng {

enum class ImageType : uint8_t {
    Simple, // the sprite stretched over the rectangle
    Sliced, // corners kept at their size, edges and centre stretched (needs a sprite border)
};

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite; // empty: a plain rectangle of the colour
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    // Keeps the sprite's proportions inside the rectangle, placed by the pivot.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Every write is clamped into 0..1, so a gauge never reads beyond its ends.
    void SetFillAmount(float amount);

    void SetSprite(std::shared_ptr<Sprite> s) { sprite.asset = std::move(s); }
    void SetSprite(AssetRef<Sprite> s) { sprite = std::move(s); }

private:
    float fillAmount_ = 1.0f;
};

} // namespace eng
