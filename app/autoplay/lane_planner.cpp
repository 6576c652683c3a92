#include "app/autoplay/lane_planner.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/level_watch.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/path/path_creator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/character/character_control.h"
#include "game/character/contact_props.h"
#include "game/level/bridge_color.h"
#include "game/runner/path_follower.h"

namespace pip {

namespace {

constexpr float kFatal = -1000.0f;
constexpr float kBurn = -40.0f;
constexpr float kReward = 10.0f;
constexpr float kKey = 300.0f;
constexpr float kMovePenalty = 0.3f; // per lane moved: no needless zig-zag
constexpr float kLateMoveGrowth = 0.15f; // per slice
constexpr float kDanger = -60.0f;
constexpr float kDangerFade = 0.6f; // per slice back from the trouble
// A footprint grows by half the width the character sweeps (its capsule's
// radius) and this much more: the finger settles on a lane with some
// overshoot, and planning to the bare radius left spike rows with one free
// lane clipped now and then.
constexpr float kClearance = 0.1f;
// For a Player without a capsule or sphere of its own.
constexpr float kDefaultBodyRadius = 0.4f;

float BodyRadiusOf(const eng::Object& player) {
    for (const eng::Collider* c : player.GetComponents<eng::Collider>()) {
        if (!c->enabled()) continue;
        if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(c)) return cap->radius;
        if (auto* sphere = dynamic_cast<const eng::SphereCollider*>(c)) return sphere->radius;
    }
    return kDefaultBodyRadius;
}
// Items are looked for again this often (frames); in between they are only re-measured.
constexpr int kScanEveryFrames = 15;
// Ground is checked every half slice along the route and trusted for this
// many plans: long enough that a row is mostly reused, short enough that a
// bridge shown or a floor taken away is seen within a sixth of a second.
constexpr float kGroundStep = 0.3f;
constexpr int kGroundKeepPlans = 10;

// A swerve made later costs more than the same swerve made now: a late
// dodge is the risky one, and without this the programme, seeing equal
// scores, would leave every move to the last slice.
float MoveCost(int slice, int lanes) {
    return kMovePenalty * (1.0f + kLateMoveGrowth * static_cast<float>(slice)) * static_cast<float>(std::abs(lanes));
}

uint64_t KeyOf(const eng::Object& o) {
    const eng::SlotRef r = eng::Handle<eng::Object>(&o).Ref();
    return (static_cast<uint64_t>(r.index) << 32) | r.generation;
}

// The rig's heading at a distance, as the follower sets it.
glm::quat HeadingAt(const eng::PathCreator& route, float d, eng::EndOfPathInstruction end, bool fixedFacing) {
    if (fixedFacing) return glm::quat(glm::radians(PathFollower::FixedFacing()));
    const glm::quat r = route.GetRotationAtDistance(d, end);
    const glm::quat yaw(r.w, 0.0f, r.y, 0.0f);
    if (glm::length(yaw) < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::normalize(yaw);
}

bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }

// The eight corners of a collider's box in world space (spheres and capsules
// by their bounding boxes).
void ColliderCorners(const eng::Collider& c, glm::vec3 out[8]) {
    glm::vec3 half(0.5f);
    if (auto* box = dynamic_cast<const eng::BoxCollider*>(&c)) half = box->size * 0.5f;
    else if (auto* s = dynamic_cast<const eng::SphereCollider*>(&c)) half = glm::vec3(s->radius);
    else if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(&c))
        half = glm::vec3(cap->radius, cap->height * 0.5f, cap->radius);
    const eng::Transform& t = c.object().transform();
    int i = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                out[i++] = t.TransformPoint(c.center + half * glm::vec3(sx, sy, sz));
}

const eng::Collider* LiveCollider(const eng::Object& o) {
    for (const eng::Collider* c : o.GetComponents<eng::Collider>())
        if (c->enabled()) return c;
    return nullptr;
}

} // namespace

bool ButtonOpensWay(const eng::Object& button) {
    eng::Object* root = Ancestor(const_cast<eng::Object&>(button), 3);
    if (!root) return false;
    const std::string& tag = button.tag();
    auto gateShut = [&](const char* name) {
        eng::Object* gate = DirectChild(root, name);
        if (!Shown(gate)) return false;
        eng::Object* bar = gate->childCount() > 0 ? gate->GetChild(0) : nullptr;
        return bar && bar->tag() != "Untagged";
    };
    eng::Object* bridge1 = DirectChild(root, "bridge1");
    const BridgeColor* colour = Shown(bridge1) ? bridge1->GetComponent<BridgeColor>() : nullptr;
    const bool bridgeShut = bridge1 && bridge1->tag() != "Untagged";
    if (tag == "BlueButton") {
        if (colour) return colour->isBlue && bridgeShut;
        return Shown(DirectChild(root, "bridge3"));
    }
    if (tag == "RedButton") return colour && colour->isRed && bridgeShut;
    if (tag == "RedGB") return gateShut("oven_gate");
    if (tag == "BlueGB") return gateShut("fridge_gate");
    return false;
}

void LanePlanner::Reset() {
    cache_.clear();
    items_.clear();
    tagged_.clear();
    taggedAt_ = UINT64_MAX;
    framesSinceScan_ = 1 << 20;
    for (GroundRow& row : ground_) row.cell = INT64_MIN;
}

const LanePlanner::GroundRow& LanePlanner::GroundAt(eng::World& world, const eng::PathCreator& route,
                                                    const PathFollower& follower, float d, bool fixedFacing,
                                                    glm::vec2 localYz, eng::LayerMask groundLayer, int lanes) {
    const int64_t cell = static_cast<int64_t>(std::lround(d / kGroundStep));
    GroundRow& row = ground_[static_cast<size_t>(cell & static_cast<int64_t>(ground_.size() - 1))];
    // A jump or a ducking runner stands elsewhere: the row is checked again.
    const bool same = row.cell == cell && row.fixedFacing == fixedFacing && row.layers == groundLayer &&
                      glm::all(glm::lessThan(glm::abs(row.localYz - localYz), glm::vec2(0.01f))) &&
                      static_cast<int>(row.floor.size()) == lanes;
    if (same && plans_ - row.checkedAt < kGroundKeepPlans) return row;
    const float at = kGroundStep * static_cast<float>(cell);
    const glm::vec3 base = route.GetPointAtDistance(at, follower.endOfPathInstruction);
    const glm::quat h = HeadingAt(route, at, follower.endOfPathInstruction, fixedFacing);
    // Due again: the same probes against unmoved ground would find the same
    // floor, so the row counts as checked now without asking.
    const uint64_t solids = eng::Physics::SolidsStamp(world, groundLayer);
    if (same && solids == row.solids && base == row.base && h == row.heading && localYz == row.localYz) {
        row.checkedAt = plans_;
        return row;
    }
    row.cell = cell;
    row.checkedAt = plans_;
    row.localYz = localYz;
    row.fixedFacing = fixedFacing;
    row.layers = groundLayer;
    row.base = base;
    row.heading = h;
    row.solids = solids;
    row.floor.resize(static_cast<size_t>(lanes));
    for (int j = 0; j < lanes; ++j) {
        const float x = PathFollower::kLeftBound + kLaneStep * static_cast<float>(j);
        const glm::vec3 p = base + h * glm::vec3(x, localYz.x, localYz.y);
        // The game's own ground check (its answers, for less work), at the place the runner would stand.
        row.floor[static_cast<size_t>(j)] = eng::Physics::CheckSphereQuick(world, p, 0.4f, groundLayer) ? 1 : 0;
    }
    return row;
}

const LanePlanner::Footprint& LanePlanner::FootprintOf(const eng::Object& object, const eng::PathCreator& route) {
    Footprint& fp = cache_[KeyOf(object)];
    const glm::vec3 at = object.transform().position();
    if (fp.valid && glm::distance(fp.at, at) < 0.05f) return fp;
    fp = {};
    const eng::Collider* c = LiveCollider(object);
    if (!c) return fp;
    glm::vec3 corners[8];
    ColliderCorners(*c, corners);
    glm::vec3 centre(0.0f);
    for (const auto& p : corners) centre += p / 8.0f;
    const float d = route.GetClosestDistanceAlongPath(centre);
    const glm::vec3 base = route.GetPointAtDistance(d, eng::EndOfPathInstruction::Stop);
    const glm::quat h = HeadingAt(route, d, eng::EndOfPathInstruction::Stop, false);
    const glm::vec3 fwd = h * glm::vec3(0, 0, 1), right = h * glm::vec3(1, 0, 0);
    fp.dMin = fp.xMin = 1e9f;
    fp.dMax = fp.xMax = -1e9f;
    for (const auto& p : corners) {
        const glm::vec3 rel = p - base;
        fp.dMin = std::min(fp.dMin, d + glm::dot(rel, fwd));
        fp.dMax = std::max(fp.dMax, d + glm::dot(rel, fwd));
        fp.xMin = std::min(fp.xMin, glm::dot(rel, right));
        fp.xMax = std::max(fp.xMax, glm::dot(rel, right));
    }
    fp.at = at;
    fp.valid = true;
    return fp;
}

void LanePlanner::ScanItems(eng::World& world, const eng::PathCreator& route, LevelWatch* tags) {
    items_.clear();
    // Every object starts untagged, so only a SetTag can add to this list.
    if (taggedAt_ != eng::Object::TagChanges()) {
        taggedAt_ = eng::Object::TagChanges();
        tagged_.clear();
        for (eng::Object* o : world.objects())
            if (!o->tag().empty() && o->tag() != "Untagged") tagged_.emplace_back(o);
    }
    for (const eng::Handle<eng::Object>& h : tagged_) {
        eng::Object* o = h.Get();
        if (!o || o->pendingDestroy() || !o->activeInHierarchy()) continue;
        const std::string& tag = o->tag();
        Kind kind;
        if (tag == "Hit") kind = Kind::Hazard;
        else if (tag == "Fire" || tag == "FirePath") kind = Kind::Burn;
        else if (tag == "money" || tag == "Ice" || tag == "IcePath") kind = Kind::Reward;
        else if (tag == "BlueButton" || tag == "RedButton" || tag == "RedGB" || tag == "BlueGB") {
            if (!ButtonOpensWay(*o)) continue;
            kind = Kind::Key;
        } else {
            if (tags && tag == "DominoRotator") tags->RememberTag(*o);
            continue;
        }
        const Footprint& fp = FootprintOf(*o, route);
        if (fp.valid) items_.push_back({kind, fp});
    }
}

LaneTarget LanePlanner::Plan(eng::World& world, const PathFollower& follower, const eng::Object& player,
                             eng::LayerMask groundLayer, LevelWatch* tags) {
    LaneTarget target;
    const eng::PathCreator* route = follower.route.Get();
    if (!route || !route->hasPath()) return target;
    if (++framesSinceScan_ >= kScanEveryFrames) {
        ScanItems(world, *route, tags);
        framesSinceScan_ = 0;
    }
    const int lanes = static_cast<int>(std::floor((PathFollower::kRightBound - PathFollower::kLeftBound) / kLaneStep)) + 1;
    auto laneX = [&](int j) { return PathFollower::kLeftBound + kLaneStep * static_cast<float>(j); };
    const float d0 = follower.distanceTravelled;
    const bool fixedFacing = [&] {
        const auto* cc = player.GetComponent<CharacterControl>();
        return cc && !cc->canRotate;
    }();
    const glm::vec3 local = player.transform().localPosition();
    const float halfWidth = BodyRadiusOf(player) + kClearance;

    ++plans_;
    value_.assign(static_cast<size_t>(kSlices * lanes), 0.0f);
    for (int k = 0; k < kSlices; ++k) {
        const float d = d0 + kSliceLength * static_cast<float>(k);
        const GroundRow& row = GroundAt(world, *route, follower, d, fixedFacing, {local.y, local.z}, groundLayer, lanes);
        for (int j = 0; j < lanes; ++j)
            if (!row.floor[static_cast<size_t>(j)]) value_[k * lanes + j] += kFatal;
    }
    for (const Item& it : items_) {
        const float lo = it.fp.dMin - halfWidth - d0, hi = it.fp.dMax + halfWidth - d0;
        const int k0 = std::max(0, static_cast<int>(std::ceil(lo / kSliceLength - 0.5f)));
        const int k1 = std::min(kSlices - 1, static_cast<int>(std::floor(hi / kSliceLength + 0.5f)));
        if (k1 < 0 || k0 >= kSlices) continue;
        for (int j = 0; j < lanes; ++j) {
            const float x = laneX(j);
            if (x < it.fp.xMin - halfWidth || x > it.fp.xMax + halfWidth) continue;
            // A pickup pays once, however many slices it spans.
            for (int k = k0; k <= k1; ++k) {
                float& v = value_[k * lanes + j];
                switch (it.kind) {
                case Kind::Hazard: v += kFatal; break;
                case Kind::Burn: v += kBurn; break;
                case Kind::Reward: if (k == k0) v += kReward; break;
                case Kind::Key: if (k == k0) v += kKey; break;
                }
            }
        }
    }

    // Fatal trouble ahead in a lane darkens the cells before it, fading with
    // distance, so the runner is out of that lane with time to spare.
    for (int j = 0; j < lanes; ++j) {
        float danger = 0.0f;
        for (int k = kSlices - 1; k >= 0; --k) {
            float& v = value_[k * lanes + j];
            danger = v <= kFatal * 0.5f ? 1.0f : danger * kDangerFade;
            if (v > kFatal * 0.5f) v += kDanger * danger;
        }
    }

    const float speed = std::max(follower.speed, 0.5f);
    const int reach = std::max(1, static_cast<int>(kSideSpeed * (kSliceLength / speed) / kLaneStep));
    // MoveCost by slice and lanes moved, worked out once a plan rather than in
    // the innermost loop (the same calls, so the same values).
    const int costs = reach + 1;
    moveCost_.resize(static_cast<size_t>(kSlices * costs));
    for (int k = 0; k < kSlices; ++k)
        for (int m = 0; m < costs; ++m) moveCost_[static_cast<size_t>(k * costs + m)] = MoveCost(k, m);
    best_ = value_;
    for (int k = kSlices - 2; k >= 0; --k) {
        const float* cost = &moveCost_[static_cast<size_t>((k + 1) * costs)];
        for (int j = 0; j < lanes; ++j) {
            float bestNext = -1e30f;
            for (int n = std::max(0, j - reach); n <= std::min(lanes - 1, j + reach); ++n)
                bestNext = std::max(bestNext, best_[(k + 1) * lanes + n] - cost[std::abs(n - j)]);
            best_[k * lanes + j] = value_[k * lanes + j] + bestNext;
        }
    }
    const int here = std::clamp(static_cast<int>(std::lround((local.x - PathFollower::kLeftBound) / kLaneStep)), 0, lanes - 1);
    int pick = here;
    float pickValue = -1e30f;
    for (int n = std::max(0, here - reach); n <= std::min(lanes - 1, here + reach); ++n) {
        const float v = best_[1 * lanes + n] - MoveCost(1, n - here);
        if (v > pickValue) {
            pickValue = v;
            pick = n;
        }
    }
    target.valid = true;
    // Staying in its lane, the runner keeps its exact place: snapping to the
    // grid would be a needless twitch.
    target.x = pick == here ? local.x : laneX(pick);
    return target;
}

} // namespace pip
