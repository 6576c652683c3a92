#pragma once
// Small 2D value types of the interface layout.
#include <glm/vec2.hpp>

namespace eng {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

// p -> origin + x * p.x + y * p.y: a rectangle's local units to window pixels.
// Rotations about X or Y flatten into it (a coin turning about Y narrows).
struct UiAffine {
    glm::vec2 x{1.0f, 0.0f};
    glm::vec2 y{0.0f, 1.0f};
    glm::vec2 origin{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return origin + x * p.x + y * p.y; }
    // False when the mapping squashes the rectangle to a line or a point.
    bool Inverse(glm::vec2 p, glm::vec2& local) const {
        float det = x.x * y.y - x.y * y.x;
        if (det > -1e-12f && det < 1e-12f) return false;
        glm::vec2 d = p - origin;
        local = glm::vec2(d.x * y.y - d.y * y.x, x.x * d.y - x.y * d.x) / det;
        return true;
    }
};

} // namespace eng
