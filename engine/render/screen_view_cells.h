#pragma once
// The drawn boxes that stand still, gathered into cells of a grid over the
// ground plane, so a look at the frame tests a cell against the camera's
// frustum instead of each box in it. A cell's box holds the bounding sphere
// of every item in it, a little widened: a cell wholly outside one plane of
// the frustum, or farther than the fog's end, holds nothing the box-by-box
// test would keep. The cells only pass their items on; the exact test is
// still made on each one that may be seen.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

class SeenCells {
public:
    static constexpr float kCellSize = 8.0f;
    // What a cell's box is widened by beyond its spheres: far more than the
    // rounding of the tests, so a box the exact test keeps is never cut.
    static constexpr float kMargin = 0.05f;

    // Files item under the cell of its centre; returns the cell's number.
    int Add(uint32_t item, const glm::vec3& centre, float radius);
    void Remove(int cell, uint32_t item);
    void Clear();
    // Cells made so far, empty ones included (a track that moves on leaves
    // them behind: the owner clears them all when there are too many).
    size_t cellCount() const { return cells_.size(); }

    // f(item) for each item of each cell that may reach inside all six
    // planes (inside where dot(plane, point) >= 0) and within `reach` of
    // `eye` (no limit when reach <= 0).
    template <class F>
    void ForEachMaybeSeen(const std::array<glm::vec4, 6>& planes, const glm::vec3& eye, float reach, F&& f) const {
        for (const Cell& c : cells_) {
            if (c.items.empty() || !MaybeSeen(c, planes, eye, reach)) continue;
            for (const Item& i : c.items) f(i.index);
        }
    }

private:
    struct Item {
        uint32_t index;
        glm::vec3 centre;
        float radius;
    };
    struct Cell {
        glm::vec3 lo{0.0f};
        glm::vec3 hi{0.0f};
        std::vector<Item> items;
    };
    static bool MaybeSeen(const Cell& c, const std::array<glm::vec4, 6>& planes, const glm::vec3& eye, float reach);
    static void Fit(Cell& c);

    std::unordered_map<int64_t, int> byKey_;
    std::vector<Cell> cells_;
};

} // namespace eng
