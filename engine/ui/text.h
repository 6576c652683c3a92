#pragma once
// A text drawn inside its RectTransform: lines broken at "\n" and, when
// wrapping, at spaces to fit the rectangle's width; whatever does not fit is
// cut at the rectangle's edges.
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.0f; // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;       // off: lines run past the width (and are cut there)
};

} // namespace eng
