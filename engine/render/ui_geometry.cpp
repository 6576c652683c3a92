/*
 * Turns a frame's quads into one vertex list and the batches that draw it. Each quad is first cut
 * to its fill in unit-square coordinates; the resulting points are then placed on screen and given
 * uvs from the same coordinates, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/render/ui_geometry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

void Rect(float s0, float t0, float s1, float t1, std::vector<glm::vec2>& out) {
    out.insert(out.end(), {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t0}, {s1, t1}, {s0, t1}});
}

// Where a ray from the centre at `angle` leaves the unit square.
glm::vec2 SquareEdge(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component stretches the direction until it meets a side. At 45
    // degrees both are 0.707, so scale is 0.707 and the result is the corner (1, 1).
    float scale = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * scale;
}

void Radial(const UiQuad& q, float amount, std::vector<glm::vec2>& out) {
    float start = 0.0f;
    switch (q.fillOrigin) {
        case FillOrigin::Bottom: start = -glm::half_pi<float>(); break;
        case FillOrigin::Right: start = 0.0f; break;
        case FillOrigin::Top: start = glm::half_pi<float>(); break;
        case FillOrigin::Left: start = glm::pi<float>(); break;
    }
    // Screen Y is up, so clockwise is the negative angle direction.
    float dir = q.fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * glm::two_pi<float>();

    std::vector<glm::vec2> rim;
    rim.push_back(SquareEdge(start));
    // The square's corners sit at 45 + k*90 degrees; add those the sweep passes, in sweep order.
    float firstCorner = glm::quarter_pi<float>();
    std::vector<float> corners;
    for (int k = 0; k < 4; ++k) {
        float corner = firstCorner + float(k) * glm::half_pi<float>();
        // How far the sweep travels from start to reach this corner, wrapped into one turn. From
        // the top going clockwise, the corner at 45 degrees is 45 along, and the one at 135 comes
        // out as -45 and wraps to 315.
        float along = std::fmod((corner - start) * dir, glm::two_pi<float>());
        if (along < 0.0f) along += glm::two_pi<float>();
        // A corner right at the end, as with an amount of 0.125, is left out because the last rim
        // point already lands there; keeping it would add a triangle with no area.
        if (along > 1e-6f && along < sweep - 1e-6f) corners.push_back(along);
    }
    std::sort(corners.begin(), corners.end());
    for (float along : corners) rim.push_back(SquareEdge(start + dir * along));
    rim.push_back(SquareEdge(start + dir * sweep));

    glm::vec2 c(0.5f);
    // A fan around the centre: half a turn passes two corners, so four rim points make three
    // triangles.
    for (size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {c, rim[i], rim[i + 1]});
}

} // namespace

void FillTriangles(const UiQuad& q, std::vector<glm::vec2>& out) {
    float a = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill == FillMethod::None || a >= 1.0f) {
        Rect(0, 0, 1, 1, out);
        return;
    }
    // The full case has already returned, so the cuts below see an amount strictly between 0 and
    // 1.
    if (a <= 0.0f) return;
    switch (q.fill) {
        case FillMethod::Horizontal:
            if (q.fillOrigin == FillOrigin::Right) Rect(1 - a, 0, 1, 1, out);
            else Rect(0, 0, a, 1, out);
            break;
        case FillMethod::Vertical:
            if (q.fillOrigin == FillOrigin::Top) Rect(0, 1 - a, 1, 1, out);
            else Rect(0, 0, 1, a, out);
            break;
        case FillMethod::Radial360: Radial(q, a, out); break;
        case FillMethod::None: break;
    }
}

void BuildUiGeometry(const std::vector<UiQuad>& quads, std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches) {
    vertices.clear();
    batches.clear();
    std::vector<glm::vec2> local;
    for (const UiQuad& q : quads) {
        // Skipping zero sizes also protects the division by q.size below. Negative sizes pass and
        // mirror the quad.
        if (q.tint.a <= 0.0f || q.size.x == 0.0f || q.size.y == 0.0f) continue;
        local.clear();
        FillTriangles(q, local);
        if (local.empty()) continue;
        if (batches.empty() || batches.back().texture != q.texture) {
            // firstVertex is taken before this quad's vertices are appended, so it points at the
            // first of them.
            batches.push_back({q.texture, uint32_t(vertices.size()), 0});
        }
        const glm::vec2 uvPerPixel =
            q.rotation != 0.0f ? glm::vec2(std::numeric_limits<float>::infinity())
                               : glm::abs(glm::vec2(q.uvRect.z - q.uvRect.x, q.uvRect.w - q.uvRect.y) / q.size);
        // Taking the maximum means one turned quad makes the whole batch infinite, whatever quads
        // follow it.
        batches.back().uvPerPixel = glm::max(batches.back().uvPerPixel, uvPerPixel);
        float cs = std::cos(q.rotation), sn = std::sin(q.rotation);
        for (const glm::vec2& st : local) {
            // The pivot is in unit-square coordinates; it becomes the origin here, so the quad
            // turns about it and it lands on q.center.
            glm::vec2 p = (st - q.pivot) * q.size;
            glm::vec2 rotated(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
            glm::vec2 uv(q.uvRect.x + (q.uvRect.z - q.uvRect.x) * st.x, q.uvRect.y + (q.uvRect.w - q.uvRect.y) * st.y);
            // Images are uploaded top row first, so image v (up) becomes 1 - t.
            vertices.push_back({q.center + rotated, {uv.x, 1.0f - uv.y}, q.tint});
        }
        batches.back().vertexCount += uint32_t(local.size());
    }
}

} // namespace eng
