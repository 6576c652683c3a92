#include "app/autoplay/sight_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "app/autoplay/sight.h"
#include "engine/physics/layers.h"
#include "engine/render/screen_view.h"

namespace pip {

namespace {

constexpr float kFatal = -1000.0f;
constexpr float kBurn = -40.0f;
constexpr float kReward = 10.0f;
constexpr float kKey = 300.0f;
constexpr float kMovePenalty = 0.3f;
constexpr float kLateMoveGrowth = 0.15f;
constexpr float kDanger = -60.0f;
constexpr float kDangerFade = 0.6f;
// Half the width the runner sweeps, and room for a finger that overshoots.
constexpr float kBodyHalfWidth = 0.4f;
constexpr float kClearance = 0.1f;

enum class Kind { Hazard, Burn, Reward, Key, Blocker };

struct Footprint {
    float aMin = 1e9f, aMax = -1e9f, xMin = 1e9f, xMax = -1e9f;
};

// Hue in degrees and saturation of a colour, 0..1 channels.
glm::vec2 HueSaturation(const glm::vec3& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float d = hi - lo;
    if (hi <= 0.0f || d <= 1e-5f) return {0.0f, 0.0f};
    float h;
    if (hi == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (hi == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    return {h, d / hi};
}

bool Inside(const eng::SeenObject& o, const glm::vec3& p, float verticalSlack) {
    const glm::vec3 rel = p - o.center;
    for (int i = 0; i < 3; ++i) {
        const float len = glm::length(o.halfAxes[i]);
        if (len <= 1e-6f) return false;
        const glm::vec3 n = o.halfAxes[i] / len;
        // The axis nearest the vertical gets the slack: the feet stand on
        // the top face, not inside the box.
        const float slack = std::fabs(n.y) > 0.7f ? verticalSlack : 0.0f;
        if (std::fabs(glm::dot(rel, n)) > len + slack) return false;
    }
    return true;
}

Kind KindOfTag(std::string_view tag, bool& known) {
    known = true;
    if (tag == "Hit") return Kind::Hazard;
    if (tag == "Fire" || tag == "FirePath") return Kind::Burn;
    if (tag == "money" || tag == "Ice" || tag == "IcePath") return Kind::Reward;
    if (tag == "BlueButton" || tag == "RedButton" || tag == "RedGB" || tag == "BlueGB") return Kind::Key;
    known = false;
    return Kind::Reward;
}

float MoveCost(int slice, int lanes) {
    return kMovePenalty * (1.0f + kLateMoveGrowth * static_cast<float>(slice)) * static_cast<float>(std::abs(lanes));
}

} // namespace

bool SameColour(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ha = HueSaturation(a), hb = HueSaturation(b);
    if (ha.y < 0.35f || hb.y < 0.35f) return false;
    float d = std::fabs(ha.x - hb.x);
    d = std::min(d, 360.0f - d);
    return d < 12.0f;
}

SteerTarget SightPlanner::Plan(const eng::ScreenView& view, const RunnerSighting& runner, const glm::vec3& ahead,
                               float speed, float sideSpeed) {
    SteerTarget target;
    const glm::vec3 right = RightOf(ahead);
    const int lanes = 2 * kHalfLanes + 1;
    auto laneX = [&](int j) { return kLaneStep * static_cast<float>(j - kHalfLanes); };
    const int ground = eng::NameToLayer("Ground");

    // The floor the frame shows near the runner's path.
    std::vector<const eng::SeenObject*> floors;
    const float reachAhead = kSliceLength * kSlices + 4.0f;
    for (const eng::SeenObject& o : view.objects) {
        if (o.layer != ground) continue;
        const glm::vec3 rel = o.center - runner.feet;
        const float extent = glm::length(o.halfAxes[0]) + glm::length(o.halfAxes[1]) + glm::length(o.halfAxes[2]);
        if (glm::dot(rel, ahead) - extent > reachAhead || glm::dot(rel, ahead) + extent < -2.0f) continue;
        floors.push_back(&o);
    }

    value_.assign(static_cast<size_t>(kSlices * lanes), 0.0f);
    for (int k = 0; k < kSlices; ++k)
        for (int j = 0; j < lanes; ++j) {
            const glm::vec3 p = runner.feet + ahead * (kSliceLength * k) + right * laneX(j) - glm::vec3(0, 0.1f, 0);
            bool floor = false;
            for (const eng::SeenObject* f : floors)
                if (Inside(*f, p, 0.35f)) {
                    floor = true;
                    break;
                }
            if (!floor) value_[k * lanes + j] += kFatal;
        }

    // Things seen, by what they belong to: a coin is its disc and its face.
    struct Thing {
        Kind kind;
        Footprint fp;
        std::vector<glm::vec3> colours;
    };
    std::unordered_map<uint64_t, Thing> things;
    std::vector<glm::vec3> blockerColours;
    for (const eng::SeenObject& o : view.objects) {
        bool known = false;
        Kind kind = KindOfTag(o.thingTag, known);
        // A steep floor is a bridge drawn up: it shuts the way.
        const bool raised = o.layer == ground && [&] {
            const float len = glm::length(o.halfAxes[1]);
            return len > 1e-6f && std::fabs(o.halfAxes[1].y / len) < 0.6f;
        }();
        if (kind == Kind::Hazard || raised) blockerColours.push_back(glm::vec3(o.color));
        if (!known) continue;
        Thing& t = things.try_emplace(o.thingId, Thing{kind, {}, {}}).first->second;
        t.colours.push_back(glm::vec3(o.color));
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2)
                for (int sz = -1; sz <= 1; sz += 2) {
                    const glm::vec3 c = o.center + o.halfAxes[0] * float(sx) + o.halfAxes[1] * float(sy) + o.halfAxes[2] * float(sz);
                    const glm::vec3 rel = c - runner.feet;
                    t.fp.aMin = std::min(t.fp.aMin, glm::dot(rel, ahead));
                    t.fp.aMax = std::max(t.fp.aMax, glm::dot(rel, ahead));
                    t.fp.xMin = std::min(t.fp.xMin, glm::dot(rel, right));
                    t.fp.xMax = std::max(t.fp.xMax, glm::dot(rel, right));
                }
    }
    const float halfWidth = kBodyHalfWidth + kClearance;
    for (auto& [id, t] : things) {
        if (t.kind == Kind::Key) {
            // Worth the detour only when its colour is the colour of what shuts the way.
            bool opens = false;
            for (const glm::vec3& c : t.colours)
                for (const glm::vec3& b : blockerColours) opens = opens || SameColour(c, b);
            if (!opens) continue;
        }
        const int k0 = std::max(0, static_cast<int>(std::ceil((t.fp.aMin - halfWidth) / kSliceLength - 0.5f)));
        const int k1 = std::min(kSlices - 1, static_cast<int>(std::floor((t.fp.aMax + halfWidth) / kSliceLength + 0.5f)));
        if (k1 < 0 || k0 >= kSlices || k0 > k1) continue;
        for (int j = 0; j < lanes; ++j) {
            const float x = laneX(j);
            if (x < t.fp.xMin - halfWidth || x > t.fp.xMax + halfWidth) continue;
            for (int k = k0; k <= k1; ++k) {
                float& v = value_[k * lanes + j];
                switch (t.kind) {
                case Kind::Hazard: v += kFatal; break;
                case Kind::Burn: v += kBurn; break;
                case Kind::Reward: if (k == k0) v += kReward; break;
                case Kind::Key: if (k == k0) v += kKey; break;
                case Kind::Blocker: break;
                }
            }
        }
    }

    for (int j = 0; j < lanes; ++j) {
        float danger = 0.0f;
        for (int k = kSlices - 1; k >= 0; --k) {
            float& v = value_[k * lanes + j];
            danger = v <= kFatal * 0.5f ? 1.0f : danger * kDangerFade;
            if (v > kFatal * 0.5f) v += kDanger * danger;
        }
    }

    const float slicesPerSecond = std::max(speed, 0.5f) / kSliceLength;
    const int reach = std::max(1, static_cast<int>(sideSpeed / slicesPerSecond / kLaneStep));
    best_ = value_;
    for (int k = kSlices - 2; k >= 0; --k)
        for (int j = 0; j < lanes; ++j) {
            float bestNext = -std::numeric_limits<float>::max();
            for (int n = std::max(0, j - reach); n <= std::min(lanes - 1, j + reach); ++n)
                bestNext = std::max(bestNext, best_[(k + 1) * lanes + n] - MoveCost(k + 1, n - j));
            best_[k * lanes + j] = value_[k * lanes + j] + bestNext;
        }
    const int here = kHalfLanes;
    int pick = here;
    float pickValue = -std::numeric_limits<float>::max();
    for (int n = std::max(0, here - reach); n <= std::min(lanes - 1, here + reach); ++n) {
        const float v = best_[1 * lanes + n] - MoveCost(1, n - here);
        if (v > pickValue) {
            pickValue = v;
            pick = n;
        }
    }
    target.valid = true;
    target.offset = laneX(pick);
    target.clearAhead = pickValue > kFatal * 0.5f;
    return target;
}

} // namespace pip
