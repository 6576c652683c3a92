#include "app/autoplay/sight_planner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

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
constexpr float kKeepBonus = 12.0f;
constexpr float kKeepHalfWidth = 0.3f;
// Half the width the runner sweeps, and room for a finger that overshoots.
constexpr float kBodyHalfWidth = 0.4f;
constexpr float kClearance = 0.1f;
// A floor at least this wide is the track, whose drift sideways is a bend.
constexpr float kWideFloor = 4.5f;
// The most a bend moves the track sideways from one slice to the next.
constexpr float kMostDrift = 0.6f;
// How far above a floor's top face the feet may be and still stand on it.
constexpr float kFloorSlack = 0.35f;
constexpr int kMostReachLanes = 10;
// Where a thing that works the way ahead stands: across the track, not at
// its sides (the posts and pillars there have colours of their own), and
// not above the arch.
constexpr float kWayHalfWidth = 2.5f;
constexpr float kWayHeight = 4.0f;
// The height band, above its feet, that the runner's body sweeps: what
// stands in it blocks the way; what lies below is stepped over.
constexpr float kBodyLow = 0.45f;
constexpr float kBodyHigh = 1.7f;

// Things across the way this close behind the first of them shut it
// together (a pair of gates side by side, a bridge's deck and its arm).
constexpr float kSameBarrierLength = 2.5f;

using Kind = SightPlanner::Kind;

// Colours within this many degrees of hue read as the same colour (the
// oven's orange and the bridge's red are about thirty apart); greys and
// whites have no colour to match.
constexpr float kSameHueDegrees = 20.0f;
constexpr float kLeastSaturation = 0.2f;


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

Kind KindOfTag(std::string_view tag, bool& known) {
    known = true;
    if (tag == "Hit") return Kind::Hazard;
    if (tag == "Fire" || tag == "FirePath") return Kind::Burn;
    if (tag == "money" || tag == "Ice" || tag == "IcePath") return Kind::Reward;
    if (tag == "BlueButton" || tag == "RedButton" || tag == "RedGB" || tag == "BlueGB") return Kind::Key;
    known = false;
    return Kind::Reward;
}

// What a player knows the game's things by when nothing drawn carries their
// tag: a button is a cap on a base, ice a cube in its block, fire the flame
// over a brazier. The group is the whole thing (the cap's holder, the cube's).
bool KnownByLook(const eng::SeenObject& o, Kind& kind, uint64_t& group) {
    if (o.name == "Cap" && o.parentId != 0) {
        kind = Kind::Key;
        group = o.parentId;
        return true;
    }
    if (o.name == "Cube" && o.parent == "Block" && o.grandparentId != 0) {
        kind = Kind::Reward;
        group = o.grandparentId;
        return true;
    }
    if (o.parent == "Fire" && o.grandparentId != 0) {
        kind = Kind::Burn;
        group = o.grandparentId;
        return true;
    }
    return false;
}

bool IsColoured(const glm::vec3& c) { return HueSaturation(c).y >= kLeastSaturation; }

float MoveCost(int slice, int lanes) {
    return kMovePenalty * (1.0f + kLateMoveGrowth * static_cast<float>(slice)) * static_cast<float>(std::abs(lanes));
}

// std::lround of a float well inside an int's range, without the library
// call: the fraction a float's whole part leaves is exact, and halves round
// away from zero.
int RoundHalfAway(float x) {
    const float whole = std::trunc(x);
    const float fraction = x - whole;
    int r = static_cast<int>(whole);
    if (fraction >= 0.5f) ++r;
    else if (fraction <= -0.5f) --r;
    return r;
}

// The lanes of a row, padded to a whole number of four-lane steps.
constexpr int kPaddedLanes = (2 * SightPlanner::kHalfLanes + 1 + 3) / 4 * 4;

// acc[j] = std::max(acc[j], std::max(left[j], right[j]) - cost) over a
// padded row: the two moves of one length cost the same, and taking the
// larger before the subtraction picks the same number as after it (a
// subtraction never swaps two numbers' order). A loop of a fixed length
// whose steps do not overlap, which the compiler runs four lanes at a time
// (kept out of line: inlined into the plan, it is not).
[[gnu::noinline]] void TakeBetter(float* __restrict acc, const float* __restrict left, const float* __restrict right,
                                  float cost) {
    for (int j = 0; j < kPaddedLanes; ++j) {
        const float either = left[j] < right[j] ? right[j] : left[j];
        const float x = either - cost;
        acc[j] = acc[j] < x ? x : acc[j];
    }
}

} // namespace

bool SameColour(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ha = HueSaturation(a), hb = HueSaturation(b);
    if (ha.y < kLeastSaturation || hb.y < kLeastSaturation) return false;
    float d = std::fabs(ha.x - hb.x);
    d = std::min(d, 360.0f - d);
    return d < kSameHueDegrees;
}

SteerTarget SightPlanner::Plan(const eng::ScreenView& view, const RunnerSighting& runner, const glm::vec3& ahead,
                               float speed, float sideSpeed, int lead, const glm::vec3* keep) {
    SteerTarget target;
    const int lanes = 2 * kHalfLanes + 1;
    auto laneX = [&](int j) { return kLaneStep * static_cast<float>(j - kHalfLanes); };
    const int ground = eng::NameToLayer("Ground");

    // The floor the frame shows near the runner's path, each box by its
    // unit axes and half-lengths (worked out once a plan, not once a lane).
    if (moveCost_.empty()) {
        // The cost of a sideways move by slice and lanes, worked out as MoveCost does, once.
        moveCost_.resize(static_cast<size_t>(kSlices * (lanes + 1)));
        for (int k = 0; k < kSlices; ++k)
            for (int d = 0; d <= lanes; ++d) moveCost_[static_cast<size_t>(k * (lanes + 1) + d)] = MoveCost(k, d);
    }
    auto moveCost = [&](int k, int d) { return moveCost_[static_cast<size_t>(k * (lanes + 1) + std::abs(d))]; };
    floors_.clear();
    const float reachAhead = kSliceLength * kSlices + 4.0f;
    for (const eng::SeenObject& o : view.objects) {
        if (o.layer != ground) continue;
        FloorBox f;
        f.centre = o.center;
        bool flat = false;
        for (int i = 0; i < 3; ++i) {
            f.half[i] = glm::length(o.halfAxes[i]);
            if (f.half[i] <= 1e-6f) flat = true;
            else f.axis[i] = o.halfAxes[i] / f.half[i];
            // The axis nearest the vertical gets the slack: the feet stand on
            // the top face, not inside the box.
            if (std::fabs(f.axis[i].y) > 0.7f) f.half[i] += kFloorSlack;
        }
        if (flat) continue;
        f.radius = glm::length(glm::vec3(f.half[0], f.half[1], f.half[2]));
        const float along = glm::dot(o.center - runner.feet, ahead);
        if (along - f.radius > reachAhead || along + f.radius < -2.0f) continue;
        floors_.push_back(f);
    }
    const float rowReach = kLaneStep * static_cast<float>(kHalfLanes);

    // The slices follow the floor as it is seen: each is one slice length on
    // from the last, and where the whole width of the floor has drifted
    // sideways (a bend), the slice moves with it and the next ones turn to
    // follow. A narrow floor (a bridge of cubes, a line of tiles) steers
    // nothing: only its lanes count.
    value_.assign(static_cast<size_t>(kSlices * lanes), 0.0f);
    bases_.assign(static_cast<size_t>(kSlices), runner.feet);
    dirs_.assign(static_cast<size_t>(kSlices), ahead);
    rights_.assign(static_cast<size_t>(kSlices), RightOf(ahead));
    std::vector<uint8_t>& row = row_;
    row.resize(static_cast<size_t>(lanes));
    // A row's lanes cross each box along one straight line, so the lanes on
    // a box are one run: its ends come from the box's three slabs, and only
    // the lanes at the ends are tested point by point (a lane exactly on an
    // edge must read as it always has).
    auto floorRow = [&](const glm::vec3& base, const glm::vec3& dir) {
        const glm::vec3 side = RightOf(dir);
        std::fill(row.begin(), row.end(), uint8_t{0});
        auto lanePoint = [&](int j) { return base + side * laneX(j) - glm::vec3(0, 0.1f, 0); };
        const glm::vec3 q = base - glm::vec3(0, 0.1f, 0);
        for (const FloorBox& f : floors_) {
            if (glm::distance(f.centre, base) >= f.radius + rowReach) continue;
            float lo = -std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::max();
            bool none = false;
            for (int i = 0; i < 3 && !none; ++i) {
                const float e = glm::dot(q - f.centre, f.axis[i]), g = glm::dot(side, f.axis[i]);
                if (std::fabs(g) < 1e-6f) {
                    none = std::fabs(e) > f.half[i] + 1e-4f;
                    continue;
                }
                float a = (-f.half[i] - e) / g, b = (f.half[i] - e) / g;
                if (a > b) std::swap(a, b);
                lo = std::max(lo, a);
                hi = std::min(hi, b);
                none = lo > hi;
            }
            if (none) continue;
            const float jLo = std::max(lo / kLaneStep + static_cast<float>(kHalfLanes), -1.0f);
            const float jHi = std::min(hi / kLaneStep + static_cast<float>(kHalfLanes), static_cast<float>(lanes));
            const int first = std::max(0, static_cast<int>(std::ceil(jLo)) - 1);
            const int last = std::min(lanes - 1, static_cast<int>(std::floor(jHi)) + 1);
            for (int j = first; j <= last; ++j) {
                uint8_t& cell = row[static_cast<size_t>(j)];
                if (cell) continue;
                const bool inner = j > first + 1 && j < last - 1;
                cell = inner || f.Contains(lanePoint(j)) ? 1 : 0;
            }
        }
    };
    // The middle of the run of floor lanes nearest lane `near`, and its width.
    auto floorRun = [&](float near, float& middle, float& width) {
        int best = -1;
        for (int j = 0; j < lanes; ++j)
            if (row[static_cast<size_t>(j)] && (best < 0 || std::fabs(laneX(j) - near) < std::fabs(laneX(best) - near))) best = j;
        if (best < 0) return false;
        int lo = best, hi = best;
        while (lo > 0 && row[static_cast<size_t>(lo - 1)]) --lo;
        while (hi < lanes - 1 && row[static_cast<size_t>(hi + 1)]) ++hi;
        middle = (laneX(lo) + laneX(hi)) * 0.5f;
        width = laneX(hi) - laneX(lo);
        return true;
    };
    float trackMiddle = 0.0f, width = 0.0f;
    bool haveMiddle = false;
    for (int k = 0; k < kSlices; ++k) {
        if (k > 0) {
            bases_[k] = bases_[k - 1] + dirs_[k - 1] * kSliceLength;
            dirs_[k] = dirs_[k - 1];
            rights_[k] = rights_[k - 1];
        }
        floorRow(bases_[k], dirs_[k]);
        float middle = 0.0f;
        if (floorRun(haveMiddle ? trackMiddle : 0.0f, middle, width) && width >= kWideFloor) {
            if (!haveMiddle) {
                trackMiddle = middle;
                haveMiddle = true;
            } else if (k > 0 && std::fabs(middle - trackMiddle) >= kLaneStep) {
                const float drift = std::clamp(middle - trackMiddle, -kMostDrift, kMostDrift);
                const glm::vec3 moved = bases_[k] + RightOf(dirs_[k]) * drift;
                dirs_[k] = glm::normalize(moved - bases_[k - 1]);
                rights_[k] = RightOf(dirs_[k]);
                bases_[k] = moved;
                floorRow(bases_[k], dirs_[k]);
            }
        }
        for (int j = 0; j < lanes; ++j)
            if (!row[static_cast<size_t>(j)]) value_[k * lanes + j] += kFatal;
    }
    // Where a point lies in the slices' terms: distance along them and offset across.
    // The slice whose line across passes nearest: the slices run on one
    // after another, so the distance falls to its least and rises again;
    // it is looked for from where a straight run would put the point.
    // (Each gap is worked out once, and the one the walk ends on gives the distance along.)
    auto sliceOffset = [&](const glm::vec3& p, int i) { return glm::dot(p - bases_[i], dirs_[i]); };
    auto slicePlace = [&](const glm::vec3& p, float& along, float& across) {
        const float guess = glm::dot(p - bases_[0], dirs_[0]) / kSliceLength;
        int k = std::clamp(RoundHalfAway(std::clamp(guess, -1.0f, float(kSlices))), 0, kSlices - 1);
        float offset = sliceOffset(p, k);
        float bestAbs = std::fabs(offset);
        while (k > 0) {
            const float o = sliceOffset(p, k - 1);
            if (!(std::fabs(o) <= bestAbs)) break;
            offset = o;
            bestAbs = std::fabs(o);
            --k;
        }
        while (k < kSlices - 1) {
            const float o = sliceOffset(p, k + 1);
            if (!(std::fabs(o) < bestAbs)) break;
            offset = o;
            bestAbs = std::fabs(o);
            ++k;
        }
        along = kSliceLength * k + offset;
        across = glm::dot(p - bases_[k], rights_[k]);
    };

    // Things seen, by what they belong to: a coin is its disc and its face.
    // (Their order does not matter: each adds whole numbers to the cells it covers.)
    // Things by group in an open table sized for the objects in view, its
    // slots emptied by moving the stamp (nothing allocated once warm).
    const size_t slotsWanted = std::bit_ceil(std::max<size_t>(16, 2 * view.objects.size()));
    if (thingSlots_.size() < slotsWanted) thingSlots_.assign(slotsWanted, ThingSlot{});
    if (++thingStamp_ == 0) {
        std::fill(thingSlots_.begin(), thingSlots_.end(), ThingSlot{});
        thingStamp_ = 1;
    }
    auto thingFor = [&](uint64_t group, size_t next, bool& fresh) {
        const size_t mask = thingSlots_.size() - 1;
        for (size_t h = static_cast<size_t>((group * 0x9E3779B97F4A7C15ull) >> 32) & mask;; h = (h + 1) & mask) {
            ThingSlot& slot = thingSlots_[h];
            if (slot.stamp != thingStamp_) {
                slot = {group, next, thingStamp_};
                fresh = true;
                return next;
            }
            if (slot.group == group) {
                fresh = false;
                return slot.index;
            }
        }
    };
    size_t thingCount = 0;
    std::vector<Blocker>& blockers = blockers_;
    blockers.clear();
    for (const eng::SeenObject& o : view.objects) {
        bool known = false;
        Kind kind = KindOfTag(o.thingTag, known);
        uint64_t group = o.thingId;
        // Things whose tag sits on an unseen trigger are told by their parts.
        if (!known) known = KnownByLook(o, kind, group);
        // A steep floor is a bridge drawn up: it shuts the way.
        const bool raised = o.layer == ground && [&] {
            const float len = glm::length(o.halfAxes[1]);
            return len > 1e-6f && std::fabs(o.halfAxes[1].y / len) < 0.6f;
        }();
        // Anything else standing in the runner's way at body height is in
        // the way: a shut door, a post. Things of the scene's own kinds
        // (tagged ones) are what the tags say, and the floor is floor.
        if (!known && o.thingTag == "Untagged" && o.layer != ground) {
            const float half = std::fabs(o.halfAxes[0].y) + std::fabs(o.halfAxes[1].y) + std::fabs(o.halfAxes[2].y);
            const float bottom = o.center.y - half - runner.feet.y, top = o.center.y + half - runner.feet.y;
            if (top > kBodyLow && bottom < kBodyHigh) {
                known = true;
                kind = Kind::Hazard;
            }
        }
        // What works a way across the track ahead (a swing bridge's arm, a
        // gate's door) shows the colour of the button that works it.
        bool acrossTheWay = false;
        // Where the centre lies in the slices' terms, worked out once for both questions.
        float centreAlong = 0.0f, centreAcross = 0.0f;
        bool placed = false;
        if (!known && o.thingTag == "Untagged" && o.layer != ground) {
            slicePlace(o.center, centreAlong, centreAcross);
            placed = true;
            acrossTheWay = centreAlong > 0.0f && centreAlong < kSliceLength * kSlices &&
                           std::fabs(centreAcross) < kWayHalfWidth && o.center.y - runner.feet.y < kWayHeight;
        }
        if (kind == Kind::Hazard || raised || acrossTheWay) {
            // Only what stands up into the runner's way and is plainly
            // coloured can be what a button works: a pit's walls below the
            // floor are as coloured as a button, and shut nothing.
            const float half = std::fabs(o.halfAxes[0].y) + std::fabs(o.halfAxes[1].y) + std::fabs(o.halfAxes[2].y);
            if (o.center.y + half - runner.feet.y > kBodyLow && o.center.y - runner.feet.y < kWayHeight &&
                IsColoured(glm::vec3(o.color))) {
                if (!placed) slicePlace(o.center, centreAlong, centreAcross);
                if (std::fabs(centreAcross) < kWayHalfWidth) blockers.push_back({centreAlong, glm::vec3(o.color)});
            }
        }
        if (!known) continue;
        bool fresh = false;
        const size_t at = thingFor(group, thingCount, fresh);
        if (fresh) {
            if (things_.size() <= thingCount) things_.emplace_back();
            Thing& made = things_[thingCount++];
            made.kind = kind;
            made.fp = Footprint{};
            made.colours.clear();
        }
        Thing& t = things_[at];
        t.colours.push_back(glm::vec3(o.color));
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2)
                for (int sz = -1; sz <= 1; sz += 2) {
                    const glm::vec3 c = o.center + o.halfAxes[0] * float(sx) + o.halfAxes[1] * float(sy) + o.halfAxes[2] * float(sz);
                    float along = 0.0f, across = 0.0f;
                    slicePlace(c, along, across);
                    t.fp.aMin = std::min(t.fp.aMin, along);
                    t.fp.aMax = std::max(t.fp.aMax, along);
                    t.fp.xMin = std::min(t.fp.xMin, across);
                    t.fp.xMax = std::max(t.fp.xMax, across);
                }
    }
    const float halfWidth = kBodyHalfWidth + kClearance;
    for (size_t ti = 0; ti < thingCount; ++ti) {
        const Thing& t = things_[ti];
        if (t.kind == Kind::Key) {
            // Worth the detour only when its colour is the colour of what
            // shuts the way next beyond it: a button works the bridge or gate
            // it stands before, not one further on that has buttons of its own.
            float first = std::numeric_limits<float>::max();
            for (const Blocker& b : blockers)
                if (b.along > t.fp.aMax) first = std::min(first, b.along);
            bool opens = false;
            for (const Blocker& b : blockers) {
                if (b.along < first || b.along > first + kSameBarrierLength) continue;
                for (const glm::vec3& c : t.colours) opens = opens || SameColour(c, b.colour);
            }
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

    // The line already chosen is worth a little more than one just as good:
    // with two free lanes either side of a block the plan would otherwise
    // swap between them look by look, and an aim that settles between the
    // two runs the runner into the block. A coin or two, or anything fatal
    // on the kept line, still decides.
    if (keep) {
        float along = 0.0f, across = 0.0f;
        slicePlace(*keep, along, across);
        const int k = std::clamp(static_cast<int>(std::lround(along / kSliceLength)), 1, kSlices - 1);
        for (int j = 0; j < lanes; ++j) {
            float& v = value_[k * lanes + j];
            if (std::fabs(laneX(j) - across) <= kKeepHalfWidth && v > kFatal * 0.5f) v += kKeepBonus;
        }
    }

    const float slicesPerSecond = std::max(speed, 0.5f) / kSliceLength;
    // Two metres a slice is as far as any finger carries the runner (its reach beyond that changes nothing).
    const int reach = std::clamp(static_cast<int>(sideSpeed / slicesPerSecond / kLaneStep), 1, kMostReachLanes);
    best_ = value_;
    // Each cell takes the best of the next slice's cells within reach, less
    // the move there. The next slice is laid out with `reach` cells of
    // nothing either side, so every cell takes the same run of candidates
    // (a maximum is the same whatever order it is taken in).
    padded_.assign(static_cast<size_t>(kPaddedLanes + 2 * reach), -std::numeric_limits<float>::infinity());
    bestNext_.resize(static_cast<size_t>(kPaddedLanes));
    for (int k = kSlices - 2; k >= 0; --k) {
        std::copy_n(best_.begin() + (k + 1) * lanes, lanes, padded_.begin() + reach);
        std::fill(bestNext_.begin(), bestNext_.end(), -std::numeric_limits<float>::max());
        for (int d = 0; d <= reach; ++d)
            TakeBetter(bestNext_.data(), padded_.data() + reach - d, padded_.data() + reach + d, moveCost(k + 1, d));
        for (int j = 0; j < lanes; ++j) best_[k * lanes + j] = value_[k * lanes + j] + bestNext_[static_cast<size_t>(j)];
    }
    const int here = kHalfLanes;
    int pick = here;
    float pickValue = -std::numeric_limits<float>::max();
    for (int n = std::max(0, here - reach); n <= std::min(lanes - 1, here + reach); ++n) {
        const float v = best_[1 * lanes + n] - moveCost(1, n - here);
        if (v > pickValue) {
            pickValue = v;
            pick = n;
        }
    }
    target.valid = true;
    target.offset = laneX(pick);
    target.clearAhead = pickValue > kFatal * 0.5f;
    // Along the best line to the slice `lead` on: the place to aim for.
    int lane = pick;
    const int last = std::clamp(lead, 1, kSlices - 1);
    for (int k = 1; k < last; ++k) {
        int next = lane;
        float nextValue = -std::numeric_limits<float>::max();
        for (int n = std::max(0, lane - reach); n <= std::min(lanes - 1, lane + reach); ++n) {
            const float v = best_[(k + 1) * lanes + n] - moveCost(k + 1, n - lane);
            if (v > nextValue) {
                nextValue = v;
                next = n;
            }
        }
        lane = next;
    }
    target.aim = bases_[last] + RightOf(dirs_[last]) * laneX(lane);
    return target;
}

} // namespace pip
