#pragma once
// A text drawn inside its RectTransform: lines broken at "\n" and, when
// wrapping, at spaces to fit the rectangle's width; whatever does not fit is
// cut at the rectangle's edges. With bestFit a text too big for its rectangle
// is drawn smaller instead, down to minFontSize, so a label whose length is
// not known in advance (a count, a sum) is shown whole.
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
    bool bestFit = false;   // shrink below fontSize until the text fits its rectangle
    float minFontSize = 10.0f; // canvas units; bestFit goes no smaller (and cuts below it)
};

} // namespace eng
