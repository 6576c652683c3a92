/*
 * Lays the track by placing each segment after the first at the "End" child of the one before,
 * handing "Path" children to the route builder as it goes. Start fills the two catalogues; the
 * track event then runs GenerateLevelTracks, which gets every piece from SpawnTrackAt. They share
 * lastTrackid, read before each placement to choose the yaw and the catalogue, and changed once a
 * turn segment is down. The event has to come after Start, since empty catalogues stop the track.
 */
#include "game/level/level_generator.h"

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/level/generate_path_example.h"

namespace pip {

namespace {

constexpr float kQuarterTurnDegrees = 90.0f;

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// Turn segments are known by name: "pathC" is tested first.
int HeadingAfter(std::string_view segmentName, int current) {
    // "pathAC" does not contain "pathC", so the order decides only for a name that holds both.
    if (segmentName.find("pathC") != std::string_view::npos) return 0;
    if (segmentName.find("pathAC") != std::string_view::npos) return 1;
    return current;
}

// With no controller the level counts as 1, which gives the smallest catalogue and a single puzzle
// step.
int CurrentLevel() {
    GameController* gc = GameController::Instance.Get();
    return gc ? gc->GetCurrentLevel() : 1;
}

} // namespace

void LevelGenerator::Awake() {
    // The controller asks for the track on its first frame, after this
    // generator's own first frame has built the catalogue.
    const eng::Handle<LevelGenerator> self(this);
    // The handler holds a handle instead of a bare pointer, so a generator that is gone is
    // skipped, and it ignores requests addressed to another object.
    GameEvents::Of(world()).onTrackWanted.Subscribe([self](eng::Object* generator, int length) {
        if (LevelGenerator* g = self.Get(); g && &g->object() == generator) g->GenerateLevelTracks(length);
    });
}

void LevelGenerator::Start() {
    BuildCatalogue(CurrentLevel());
    routeBuilder_ = world().FindObjectOfType<GeneratePathExample>();
}

// The thresholds add up: level 5 has five generic entries and four straight ones. genericTracks is
// appended to, so a second call would duplicate its entries, while straightTracks starts over.
// Track2_90C and Track3_90AC join only the generic list, which is not drawn from after a turn.
// From level 10 a puzzle can also come up in an ordinary draw.
void LevelGenerator::BuildCatalogue(int level) {
    genericTracks.push_back(Track1);
    genericTracks.push_back(TrackDominos);
    straightTracks = {Track1, TrackDominos};
    if (level < 4) return;
    genericTracks.insert(genericTracks.end(), {Track5, Track2_90C, Track3_90AC});
    straightTracks.insert(straightTracks.end(), {Track5, Track6});
    if (level < 7) return;
    genericTracks.insert(genericTracks.end(), {Track6, Track7});
    straightTracks.push_back(Track7);
    if (level < 10) return;
    genericTracks.insert(genericTracks.end(), {Track8, Track9, Track4Puzzle});
    straightTracks.insert(straightTracks.end(), {Track8, Track9, Track4Puzzle});
}

// Searches again while the handle is empty, which covers a builder that did not exist yet at Start
// or was replaced since.
GeneratePathExample* LevelGenerator::RouteBuilder() {
    if (!routeBuilder_.Get()) routeBuilder_ = world().FindObjectOfType<GeneratePathExample>();
    return routeBuilder_.Get();
}

eng::Object* LevelGenerator::CopySegment(const eng::TemplateRef& segment, glm::vec3 pos, glm::quat rot) {
    if (!segment) return nullptr;
    return eng::Instantiate(world(), segment, pos, rot, nullptr);
}

// The flags are tested in the order start, end, puzzle, turned, and clockwise wins if both
// directions are set.
eng::Transform* LevelGenerator::SpawnTrackAt(glm::vec3 pos, bool isStart, bool /*isBeforeEnd*/, bool isEnd,
                                             bool isPuzzle, bool isClockWise, bool isAnticlockWise) {
    const eng::TemplateRef* segment = nullptr;
    float yaw = 0.0f;
    bool shiftPp1 = false;
    // Start, end and generic pieces keep the current heading; it is stored only once the copy
    // exists.
    int heading = lastTrackid;

    // The upper bound is exclusive, so a list of five draws 0 to 4. The result points into the
    // list, which must not change before the copy is made.
    auto pick = [this](const std::vector<eng::TemplateRef>& list) -> const eng::TemplateRef* {
        if (list.empty()) return nullptr;
        return &list[static_cast<size_t>(world().random.Range(0, static_cast<int>(list.size())))];
    };

    if (isStart) {
        segment = &Track1;
    } else if (isEnd) {
        segment = &TrackEnd;
        if (isClockWise) {
            yaw = kQuarterTurnDegrees;
            shiftPp1 = true;
        } else if (isAnticlockWise) {
            yaw = -kQuarterTurnDegrees;
        }
    } else if (isPuzzle) {
        // Before a turn neither direction is set, so the puzzle stays at yaw 0 and leaves the turn
        // open for a later draw.
        segment = &Track4Puzzle;
        if (isClockWise) {
            yaw = kQuarterTurnDegrees;
            shiftPp1 = true;
            heading = 0;
        } else if (isAnticlockWise) {
            yaw = -kQuarterTurnDegrees;
            heading = 1;
        }
    } else if (isClockWise) {
        segment = pick(straightTracks);
        yaw = kQuarterTurnDegrees;
        shiftPp1 = true;
        heading = 0;
    } else if (isAnticlockWise) {
        segment = pick(straightTracks);
        yaw = -kQuarterTurnDegrees;
        heading = 1;
    } else {
        segment = pick(genericTracks);
    }
    if (!segment) return nullptr;

    eng::Object* copy = CopySegment(*segment, pos, Yaw(yaw));
    if (!copy) return nullptr;
    lastTrackid = heading;
    if (shiftPp1) {
        // Segments turned clockwise are nudged so their seams meet the turn.
        eng::Object* pp1 = copy->FindChild("PP1");
        // The nudge is made in local space, which is the segment's own space only when "PP1" hangs
        // directly under the copy.
        if (!pp1 || pp1->parent() != copy) return nullptr;
        glm::vec3 p = pp1->transform().localPosition();
        p.x -= kPp1ShiftOnClockwise;
        pp1->transform().SetLocalPosition(p);
    }
    return &copy->transform();
}

// Looks at direct children only and appends them in child order, which becomes the order of the
// route. A segment without any "Path" child still counts as success.
bool LevelGenerator::GetTrackPoints(eng::Transform& track) {
    GeneratePathExample* route = RouteBuilder();
    if (!route) return false;
    for (eng::Transform* child : track.children())
        if (child->object().CompareTag("Path")) route->waypoints.push_back(child->object().handle());
    return true;
}

// Call it once per filled list: the builder drops its first waypoint on every call, so a repeat
// would begin the route one point later.
void LevelGenerator::GenerateCombinedPath() {
    if (GeneratePathExample* route = RouteBuilder()) route->GenerateCombinedPath();
}

// Meant to run once per load, because neither the heading nor the builder's waypoints are reset
// here.
void LevelGenerator::GenerateLevelTracks(int length) {
    GameController* gc = GameController::Instance.Get();
    // A fresh draw for the record, apart from the length the track is built to.
    if (gc) TrackLength = gc->GetTrackLength();
    const int level = CurrentLevel();

    // Each step needs the previous segment's "End"; a missing piece stops the
    // track where it is and leaves the route unbuilt.
    auto endOf = [](eng::Transform* segment) -> eng::Transform* {
        eng::Object* end = segment->object().FindChild("End");
        return end && end->parent() == &segment->object() ? &end->transform() : nullptr;
    };

    eng::Transform* last = SpawnTrackAt(StartPosition(), true, false, false, false, false, false);
    if (!last || !GetTrackPoints(*last)) return;

    // With length 8 both draws fall in 0 to 7. If they are equal the track gets one puzzle step,
    // and up to level 4 only the first draw counts.
    const int a = world().random.Range(0, length);
    const int b = world().random.Range(0, length);

    for (int i = 0; i < length; ++i) {
        eng::Transform* end = endOf(last);
        if (!end) return;
        const glm::vec3 at = end->position();
        // Read before placing, so a turn segment itself lies at yaw 0. If step 2 places a "pathC"
        // piece, lastTrackid becomes 0 and step 3 is the first to be turned by 90 degrees and
        // drawn from straightTracks.
        const bool cw = lastTrackid == 0;
        const bool acw = lastTrackid == 1;
        eng::Transform* placed = nullptr;
        if (i == a || (i == b && level > 4)) {
            placed = SpawnTrackAt(at, false, false, false, true, cw, acw);
        } else {
            placed = SpawnTrackAt(at, false, false, false, false, cw, acw);
            // Only a draw from the main catalogue can turn the track, and only once.
            if (placed && !cw && !acw) lastTrackid = HeadingAfter(placed->object().name(), lastTrackid);
        }
        if (!placed || !GetTrackPoints(*placed)) return;
        last = placed;
    }

    eng::Transform* end = endOf(last);
    if (!end) return;
    // The heading is read afresh, so the end segment is turned even when the last step of the loop
    // was the turn.
    last = SpawnTrackAt(end->position(), false, false, true, false, lastTrackid == 0, lastTrackid == 1);
    if (!last || !GetTrackPoints(*last)) return;

    GenerateCombinedPath();
}

// The heading and the cached route builder are run-time state and are not registered as fields.
ENG_REGISTER_COMPONENT(LevelGenerator, LevelGenerator::kExecutionOrder) {
    type.Field("TrackLength", &LevelGenerator::TrackLength)
        .Field("genericTracks", &LevelGenerator::genericTracks)
        .Field("Track1", &LevelGenerator::Track1)
        .Field("Track2_90C", &LevelGenerator::Track2_90C)
        .Field("Track3_90AC", &LevelGenerator::Track3_90AC)
        .Field("Track4Puzzle", &LevelGenerator::Track4Puzzle)
        .Field("Track5", &LevelGenerator::Track5)
        .Field("Track6", &LevelGenerator::Track6)
        .Field("Track7", &LevelGenerator::Track7)
        .Field("Track8", &LevelGenerator::Track8)
        .Field("Track9", &LevelGenerator::Track9)
        .Field("TrackDominos", &LevelGenerator::TrackDominos)
        .Field("TrackEnd", &LevelGenerator::TrackEnd)
        .Field("straightTracks", &LevelGenerator::straightTracks)
        .Operation("GenerateCombinedPath", &LevelGenerator::GenerateCombinedPath);
}

} // namespace pip
