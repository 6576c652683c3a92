/*
 * Groups still items into 8-unit ground cells and answers which cells a camera may see. Adding an
 * item grows its cell's box, removing one refits it, and the visibility test reads only that box.
 * Cell numbers are indices that stay good until Clear, which voids them all.
 */
#include "engine/render/screen_view_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace eng {

namespace {

// Floor keeps x = -3 (cell -1) apart from x = 3 (cell 0); truncation would merge them. The mask
// stops a negative z's sign bits from flipping the x half.
int64_t KeyOf(const glm::vec3& p) {
    const int64_t x = static_cast<int64_t>(std::floor(p.x / SeenCells::kCellSize));
    const int64_t z = static_cast<int64_t>(std::floor(p.z / SeenCells::kCellSize));
    return (x << 32) ^ (z & 0xffffffff);
}

} // namespace

int SeenCells::Add(uint32_t item, const glm::vec3& centre, float radius) {
    auto [it, made] = byKey_.try_emplace(KeyOf(centre), static_cast<int>(cells_.size()));
    if (made) cells_.emplace_back();
    Cell& c = cells_[static_cast<size_t>(it->second)];
    const glm::vec3 reach(radius + kMargin);
    if (c.items.empty()) {
        c.lo = centre - reach;
        c.hi = centre + reach;
    } else {
        c.lo = glm::min(c.lo, centre - reach);
        c.hi = glm::max(c.hi, centre + reach);
    }
    c.items.push_back({item, centre, radius});
    return it->second;
}

void SeenCells::Remove(int cell, uint32_t item) {
    if (cell < 0 || static_cast<size_t>(cell) >= cells_.size()) return;
    Cell& c = cells_[static_cast<size_t>(cell)];
    // The last item fills the gap, so order within a cell is not kept. An emptied cell keeps its
    // number and key; Add starts its box afresh.
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i].index == item) {
            c.items[i] = c.items.back();
            c.items.pop_back();
            Fit(c);
            return;
        }
}

void SeenCells::Clear() {
    byKey_.clear();
    cells_.clear();
}

void SeenCells::Fit(Cell& c) {
    if (c.items.empty()) return;
    c.lo = glm::vec3(std::numeric_limits<float>::max());
    c.hi = glm::vec3(-std::numeric_limits<float>::max());
    for (const Item& i : c.items) {
        const glm::vec3 reach(i.radius + kMargin);
        c.lo = glm::min(c.lo, i.centre - reach);
        c.hi = glm::max(c.hi, i.centre + reach);
    }
}

bool SeenCells::MaybeSeen(const Cell& c, const std::array<glm::vec4, 6>& planes, const glm::vec3& eye, float reach) {
    // The corner of the box farthest along each plane's normal: when even it
    // is outside, the whole box is.
    for (const glm::vec4& p : planes) {
        const glm::vec3 far(p.x >= 0.0f ? c.hi.x : c.lo.x, p.y >= 0.0f ? c.hi.y : c.lo.y, p.z >= 0.0f ? c.hi.z : c.lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    // Clamping gives the box's point nearest the eye, the eye itself when inside.
    if (reach > 0.0f) {
        const glm::vec3 nearest = glm::clamp(eye, c.lo, c.hi);
        if (glm::distance(nearest, eye) > reach) return false;
    }
    return true;
}

} // namespace eng
