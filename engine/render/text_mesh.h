#pragma once
// World-space text: a line (or lines, split at "\n") of text drawn on a
// quad in the object's XY plane, readable by a camera that looks along the
// object's +Z (the text's face looks toward -Z), from the back it reads
// mirrored. fontSize is the height of a line in world units before the
// object's scale. Unlit, and drawn over what is behind it with the scene's
// depth (so the track hides it), fog and vignette.
#include <string>

#include "engine/core/math.h"
#include "engine/render/listed_component.h"
#include "engine/render/text_rasterizer.h"

namespace eng {

enum class TextMeshAnchor : unsigned char { Center, Left, Right, Bottom, Top };

class TextMesh : public ListedComponent<TextMesh> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 1.0f;                 // world units of one line
    TextAlign alignment = TextAlign::Center; // lines inside the block
    TextMeshAnchor anchor = TextMeshAnchor::Center; // which part of the block sits at the object
    int pixelsPerLine = 64;                // resolution the text is drawn at
};

} // namespace eng
