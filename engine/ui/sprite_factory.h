#pragma once
// Interface pictures drawn in code: white shapes with anti-aliased edges
// (coverage in alpha), so an Image's colour tints them any way it likes.
#include <memory>

#include "engine/ui/sprite.h"

namespace eng {

enum class SpriteShape { RoundedRect, Circle, Ring, Pip, Triangle, Star };

struct SpriteShapeDesc {
    SpriteShape shape = SpriteShape::RoundedRect;
    int width = 64;             // pixels; circles, rings, pips and stars use the smaller side
    int height = 64;
    float radius = 16.0f;       // rounded rectangle corners
    float thickness = 8.0f;     // ring width
    int points = 5;             // star tips
    float innerRatio = 0.45f;   // star: inner radius over outer radius
};

class SpriteFactory {
public:
    static Bitmap Draw(const SpriteShapeDesc& desc);
    // Rounded rectangles come with a nine-slice border of their corner radius,
    // so one small picture serves panels and buttons of any size.
    static std::shared_ptr<Sprite> Make(const SpriteShapeDesc& desc, std::string name = {});

    static Bitmap RoundedRect(int width, int height, float radius);
    static Bitmap Circle(int diameter);
    static Bitmap Ring(int diameter, float thickness);
    // A domino pip: a dot whose rim is shaded a little darker than its centre.
    static Bitmap Pip(int diameter);
    // Pointing up, its base along the bottom edge.
    static Bitmap Triangle(int width, int height);
    static Bitmap Star(int diameter, int points = 5, float innerRatio = 0.45f);
};

} // namespace eng
